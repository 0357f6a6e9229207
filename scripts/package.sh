#!/usr/bin/env bash
# Builds HourMill's Debian package into build/package and checks what it holds and declares.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
rm -rf build/package
cpack -G DEB --config build/CPackConfig.cmake -B build/package >/dev/null
deb=$(ls build/package/*.deb)
echo "Built $deb"

failed=0
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/hourmill ./usr/share/applications/hourmill.desktop \
    ./usr/share/metainfo/org.hourmill.hourmill.metainfo.xml ./usr/share/mime/packages/hourmill.xml \
    ./usr/share/man/man1/hourmill.1.gz ./usr/share/hourmill/help/index.html \
    ./usr/share/icons/hicolor/scalable/apps/hourmill.svg \
    ./usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/hourmill.png; do
    grep -qxF "$f" <<<"$contents" || { echo "FAIL: $f is not in the package" >&2; failed=1; }
done
# The dependencies come from the libraries the program links: Qt's widgets at least.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "FAIL: Depends lacks Qt's widgets" >&2; failed=1; }
apt-get install --simulate -qq "./$deb" >/dev/null || { echo "FAIL: apt cannot install it" >&2; failed=1; }

# The packaged program starts from where the package puts it, and is still running a moment later.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
mkdir -m 700 "$root/runtime"
XDG_CONFIG_HOME=$root/config XDG_RUNTIME_DIR=$root/runtime xvfb-run -a bash -c '
    "$1" 2>/dev/null & pid=$!
    sleep 2
    kill -0 $pid 2>/dev/null || exit 1
    kill $pid' - "$root/usr/bin/hourmill" ||
    { echo "FAIL: the packaged hourmill did not start" >&2; failed=1; }
exit $failed
