#!/usr/bin/env bash
# Installs HourMill into a fresh prefix and checks one thing a desktop relies on there.
# Usage: install_test.sh CHECK BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
check=$1
build=$2
source=$3
version=$4

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Runs a validator, which must pass and say nothing: a hint today is an error tomorrow.
quiet() {
    local out
    if ! out=$("$@" 2>&1); then
        fail "$* failed:"$'\n'"$out"
    elif [ -n "$out" ]; then
        fail "$* complained:"$'\n'"$out"
    fi
}
entry_value() {  # key: the value in the installed desktop entry
    sed -n "s/^$1=//p" "$share/applications/hourmill.desktop"
}

case $check in
files)
    [ -x "$prefix/bin/hourmill" ] || fail "bin/hourmill is missing or not executable"
    for f in applications/hourmill.desktop metainfo/org.hourmill.hourmill.metainfo.xml \
        mime/packages/hourmill.xml man/man1/hourmill.1.gz hourmill/help/index.html \
        hourmill/help/help.css icons/hicolor/scalable/apps/hourmill.svg; do
        [ -s "$share/$f" ] || fail "share/$f is missing or empty"
    done
    # Every help page the viewer can link to is installed.
    want=$(cd "$source/src/resources/help" && ls)
    have=$(cd "$share/hourmill/help" && ls -p | grep -v /)
    [ "$want" = "$have" ] || fail "help pages: want [$want], have [$have]"
    # Each language of the catalogs: its help folder beside the English pages, its names in
    # the desktop entry and its texts in the metadata.
    for language in $(cat "$source/po/LINGUAS"); do
        [ -s "$share/hourmill/help/$language/help.css" ] || fail "no help folder for $language"
        grep -q "^GenericName\[$language\]=" "$share/applications/hourmill.desktop" ||
            fail "the desktop entry has no GenericName[$language]"
        grep -q "<summary xml:lang=\"$language\">" \
            "$share/metainfo/org.hourmill.hourmill.metainfo.xml" ||
            fail "the metadata has no summary in $language"
    done
    ;;
icons)
    for size in 16 32 48 64 128 256; do
        png=$share/icons/hicolor/${size}x${size}/apps/hourmill.png
        if [ ! -s "$png" ]; then
            fail "no ${size} px icon"
            continue
        fi
        # The PNG signature, then the header chunk's width and height as 32-bit big-endian.
        read -r -a b < <(od -An -tu1 -w24 -N24 "$png")
        [ "${b[1]} ${b[2]} ${b[3]}" = "80 78 71" ] || fail "${size} px icon is not a PNG"
        w=$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))
        h=$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))
        [ "$w x $h" = "$size x $size" ] || fail "${size} px icon is $w x $h"
    done
    ;;
desktop)
    quiet desktop-file-validate "$share/applications/hourmill.desktop"
    [ "$(entry_value Exec)" = "hourmill %f" ] || fail "Exec is '$(entry_value Exec)'"
    [ "$(entry_value Categories)" = "Utility;Calculator;" ] || fail "Categories"
    icon=$(entry_value Icon)
    [ -s "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named '$icon'"
    # The file type the entry opens is the one the MIME package defines.
    mime=$(entry_value MimeType)
    grep -q "<mime-type type=\"${mime%;}\">" "$share/mime/packages/hourmill.xml" ||
        fail "MimeType '$mime' is not defined by share/mime/packages/hourmill.xml"
    ;;
metainfo)
    metainfo=$share/metainfo/org.hourmill.hourmill.metainfo.xml
    # appstreamcli fails on anything it would mention, infos and warnings included.
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "validate:"$'\n'"$out"
    # The whole tree as a software centre reads it: metainfo joined with the desktop entry.
    out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "validate-tree:"$'\n'"$out"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "no release $version in the metainfo"
    grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot in the metainfo"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
    [ -s "$share/applications/$launchable" ] || fail "launchable '$launchable' is not installed"
    ;;
mime)
    out=$(update-mime-database "$share/mime" 2>&1) || fail "update-mime-database: $out"
    files=$(mktemp -d)
    trap 'rm -rf "$prefix" "$files"' EXIT
    printf '               \nTAPE.TAP\n     1:30 +\n' >"$files/seed"
    # File name / the type a file manager must see.
    while read -r name type; do
        cp "$files/seed" "$files/$name"
        got=$(XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$files/none" \
            gio info -a standard::content-type "$files/$name" |
            sed -n 's/.*standard::content-type: //p')
        [ "$got" = "$type" ] || fail "$name is '$got', not '$type'"
    done <<'EOF'
lower.tap   application/x-hourmill-tape
UPPER.TAP   application/x-hourmill-tape
Mixed.Tap   application/x-hourmill-tape
notes.txt   text/plain
tape.tapx   text/plain
EOF
    ;;
man)
    page=$share/man/man1/hourmill.1.gz
    quiet sh -c "gzip -dc '$page' | groff -man -Tutf8 -ww -z"
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
    for want in "hourmill [FILE]" "--help" "--version" "hourMill.ini" "HourMill $version"; do
        grep -qF -- "$want" <<<"$text" || fail "man page lacks '$want'"
    done
    ;;
*)
    fail "no check named '$check'"
    ;;
esac
exit $((failures > 0))
