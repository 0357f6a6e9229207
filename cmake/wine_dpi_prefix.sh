#!/bin/sh
# Makes a Wine prefix whose screen has another DPI: a copy of the build's ready prefix (the
# system's files linked, not copied; the registry and the user's folders copied) with the DPI
# Wine reads (HKCU\Control Panel\Desktop, LogPixels) changed. Made once for each Wine and reused.
#   wine_dpi_prefix.sh WINE FROM TO DPI
set -eu
wine=$1 from=$2 to=$3 dpi=$4
[ -f "$from/system.reg" ] || { echo "no Wine prefix in $from" >&2; exit 1; }
if [ "$(cat "$to/.dpi" 2>/dev/null)" = "$dpi" ] &&
  cmp -s "$from/.update-timestamp" "$to/.update-timestamp"; then
  exit 0
fi
WINEPREFIX="$to" wineserver -k 2>/dev/null || true
rm -rf "$to"
mkdir -p "$to"
cp -al "$from/drive_c" "$to/drive_c"
# What Wine or a test writes into in place is a copy of its own: the registry, the drives and
# the stamp that tells Wine the prefix is up to date, the user's folders, the system's .ini files.
find "$from" -mindepth 1 -maxdepth 1 ! -name drive_c -exec cp -a {} "$to/" \;
rm -rf "$to/drive_c/users"
cp -a "$from/drive_c/users" "$to/drive_c/users"
for ini in "$to"/drive_c/windows/*.ini; do
  [ -f "$ini" ] && cp --remove-destination "$from/drive_c/windows/${ini##*/}" "$ini"
done
# The build's prefix may not have saved its newest keys yet: the ones the windows need (no
# window manager to wait for or to draw the frames, as scripts/windows.sh sets) are set again.
keys="$to/dpi.reg"
cat >"$keys" <<KEYS
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"
"Decorated"="N"
KEYS
WINEPREFIX="$to" WINEDEBUG=-all "$wine" regedit /S "Z:$(echo "$keys" | sed 's|/|\\|g')" \
  >/dev/null 2>&1 </dev/null
WINEPREFIX="$to" wineserver -w
rm -f "$keys"
echo "$dpi" >"$to/.dpi"
