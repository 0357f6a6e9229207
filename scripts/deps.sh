#!/usr/bin/env bash
# Installs the Debian packages a part of HourMill's work needs, if missing:
#
#   bash scripts/deps.sh [GROUP...]      (default: linux)
#
#   linux    building, running and testing on Linux, and the Debian package
#   cups     the PDF printer of scripts/cups.sh
#   windows  the MinGW-w64 build and its tests under Wine
#   fuzz     the fuzz targets (clang)
#   fonts    the fonts an ordinary Debian desktop has, for CI: the suites must hold with them
#
# Neither root nor able to use sudo, it installs nothing and prints the one apt-get line that,
# run once as root, furnishes every group but fonts, so that each script works afterwards.
set -euo pipefail

group() {
  case "$1" in
    # `file`: CPack reads the program's dependencies with it. gettext and python3: the
    # catalogs in po/ become the language tables and the translated help and desktop files.
    # libx11-dev: the start-up benchmark pings the window it times; dbus-daemon gives its runs
    # the session bus a desktop has.
    linux) echo g++ cmake make qt6-base-dev libqt6printsupport6 libgtest-dev libbenchmark-dev libx11-dev \
      fonts-dejavu-core fonts-urw-base35 poppler-utils xvfb xauth xdotool x11-utils openbox \
      librsvg2-bin desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db \
      dpkg-dev file tzdata gettext python3 dbus-daemon ;;
    cups) echo cups printer-driver-cups-pdf poppler-utils ;;
    # fonts-wine: Marlett, which draws the caption buttons. wixl builds the MSI, msitools
    # reads it.
    windows) echo cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine \
      xvfb xauth xdotool imagemagick ghostscript poppler-utils wixl msitools python3 ;;
    fuzz) echo clang-14 libclang-rt-14-dev ;;
    fonts) echo fonts-liberation fonts-noto-core fonts-noto-mono fonts-wine ;;
    *) echo "deps.sh: no group '$1' (linux, cups, windows, fuzz, fonts)" >&2; exit 2 ;;
  esac
}

# The packages of the groups named that are not installed, once each.
missing_of() {
  local g p
  declare -A seen=()
  for g in "$@"; do
    for p in $(group "$g"); do
      [ -n "${seen[$p]:-}" ] && continue
      seen[$p]=1
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
  done
}

(($#)) || set -- linux
mapfile -t missing < <(missing_of "$@")
((${#missing[@]})) || exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    mapfile -t all < <(missing_of linux cups windows fuzz)
    echo "Missing packages; as root run:" \
      "apt-get update && apt-get install -y --no-install-recommends ${all[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
