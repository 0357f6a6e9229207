#!/usr/bin/env bash
# The installer as a person meets it, under Wine, in a fresh prefix of its own (the build's
# prefix is never installed into): a damaged MSI, an install into a folder that cannot be
# written and an older version over a newer one are refused and change nothing; the MSI
# installs the files, the Start menu shortcut, the file type of Tapes and the uninstall entry;
# the shortcut starts the installed program; a Tape opens by its file type, as a double-click
# does; the next version replaces this one, leaving one entry; uninstalling leaves nothing of
# the product, and the user's settings and Tapes as they were. A picture of the Tape opened by
# its file type goes to build-windows/screenshots/msi_open_by_type.png.
# Called by scripts/windows.sh on its X display, after the Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
work="$build/msi-test"
shots="$build/screenshots"
msi=$(ls "$build"/hourmill-*-x64.msi)
version=$(sed -n 's/^set(VERSION "\(.*\)")$/\1/p' "$build/msi-settings.cmake")
rm -rf "$work"
mkdir -p "$work" "$shots"
export WINEPREFIX="$PWD/$work/prefix" WINEDEBUG=-all
# No menu entries, icons or file types on the host's desktop for what the installer makes:
# Wine's menu builder is not started, and were it started it would write in the work folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME="$PWD/$work/xdg/data" XDG_CONFIG_HOME="$PWD/$work/xdg/config"

fail() { echo "windows msi: $*" >&2; exit 1; }
trap 'wineserver -k 2>/dev/null || true' EXIT

# The next version, from the same files: the version's last number plus one.
next="${version%.*}.$((${version##*.} + 1))"
cmake -DSETTINGS="$build/msi-settings.cmake" -DVERSION="$next" \
  -DOUTPUT="$PWD/$work/hourmill-$next-x64.msi" -DWORK="$PWD/$work/build-$next" \
  -P packaging/windows/msi.cmake >"$work/wixl.log" 2>&1 || { cat "$work/wixl.log"; exit 1; }
# An MSI cut short, as a broken download leaves it.
head -c $(($(stat -c %s "$msi") / 2)) "$msi" >"$work/damaged.msi"

WINEARCH=win64 wineboot -i >"$work/wineboot.log" 2>&1 </dev/null ||
  { cat "$work/wineboot.log"; exit 1; }
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
  /t REG_SZ /d '' /f >/dev/null 2>&1 </dev/null
# Marlett for the caption buttons, and no window manager on this display (scripts/windows.sh
# says why of both).
marlett=/usr/share/wine/fonts/marlett.ttf
[ -f "$marlett" ] && cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
for setting in Managed Decorated; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v $setting /t REG_SZ /d N /f >/dev/null 2>&1 \
    </dev/null
done

drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/HourMill"
user="$drive/users/$(id -un)"
appdata="$user/AppData/Roaming/hourmill"
# The Start menu of all users, where Windows puts a per-machine install's shortcut; Wine's
# installer puts it in the user's own (its ProgramMenuFolder is always the user's).
menus=("$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
  "$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
shortcuts() { for m in "${menus[@]}"; do [ -e "$m/HourMill.lnk" ] && echo "$m/HourMill.lnk"; done; true; }
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Silent, and failing rather than waiting for ever should Wine's installer hang.
msiexec() { timeout 60 wine msiexec "$@" /qn >>"$work/msiexec.log" 2>&1 </dev/null; }
# reg's answer for one value (the default one without a name), empty when there is none.
value() {
  local name=(/ve)
  [ -n "${2:-}" ] && name=(/v "$2")
  wine reg query "$1" "${name[@]}" 2>/dev/null </dev/null | tr -d '\r' |
    sed -n 's/^ *\([^ ]*\|(Default)\) \{4\}REG_[A-Z_]* \{4\}//p' | head -1
}
expect_value() {  # key, value name ("" for the default), what it must hold
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 ${2:-(default)} is [$got], not [$3]"
}
# The uninstall entries of HourMill, one key a line.
entries() {
  wine reg query "$uninstall" 2>/dev/null </dev/null | tr -d '\r' | grep -i '^HKEY' |
    while read -r key; do
      [ "$(value "$key" DisplayName)" = HourMill ] && echo "$key"
    done || true
}
# What is left of the product, one thing a line: nothing before the install or after the
# uninstall.
traces() {
  [ -e "$installed" ] && echo "folder $installed"
  shortcuts | sed 's/^/shortcut /'
  for key in 'HKCR\.tap' 'HKCR\HourMill.Tape'; do
    wine reg query "$key" >/dev/null 2>&1 </dev/null && echo "key $key"
  done
  entries | sed 's/^/entry /'
  true
}
# shellcheck source=scripts/x_windows.sh
source scripts/x_windows.sh  # the folder is the repository's, as cd made it
wait_gone() {  # until the window of that id is no more, at most 5 s
  for _ in $(seq 50); do xdotool getwindowname "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "the window $1 did not close"
}
winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }

# What names the product, or the text given (its product code), in the prefix: files (but the
# user's settings) and registry lines, without the times Wine writes beside each key. The
# prefix's printer of the test queue, HourMill-PDF, is there before the install and after. The
# server is ended first, so that it writes the registry to its files.
named() {
  wineserver -k 2>/dev/null || true
  { find "$drive" -iname '*hourmill*' ! -path "$appdata" ! -path "$appdata/*"
    grep -ih -e hourmill -e "$1" "$WINEPREFIX"/*.reg | sed 's/^\(\[.*\]\) [0-9]*$/\1/'
  } | sort -u
}
named HourMill >"$work/named-before.txt"

# ---- Installs that cannot be made fail and change nothing: a damaged MSI, and a folder that
# cannot be written (read-only; for root, who writes anywhere, on a drive that is not there;
# below a file Wine's installer never ends).
# Wine's installer keeps its own log and cache under windows\, outside what is compared here.
files() { find "$drive" -path "$drive/windows" -prune -o -print | sort; }
refused() {  # what, then msiexec's arguments
  local what=$1
  shift
  files >"$work/before.txt"
  if msiexec "$@"; then fail "$what was installed"; fi
  files >"$work/after.txt"
  [ -z "$(traces)" ] || fail "$what left: $(traces)"
  diff "$work/before.txt" "$work/after.txt" || fail "$what changed the files above"
}
refused "the damaged MSI" /i "$(winpath "$work/damaged.msi")"
echo "windows msi: the damaged MSI was refused and changed nothing"
target='Q:\HourMill'
if [ "$(id -u)" != 0 ]; then
  mkdir "$drive/readonly"
  chmod a-w "$drive/readonly"
  target='C:\readonly\HourMill'
fi
refused "an install into $target" /i "$(winpath "$msi")" "INSTALLDIR=$target"
echo "windows msi: an install into $target failed and changed nothing"

# ---- The install.
msiexec /i "$(winpath "$msi")" || { cat "$work/msiexec.log"; fail "msiexec /i failed"; }
(cd "$build/zip/hourmill" && find . -type f) | while read -r f; do
  cmp -s "$build/zip/hourmill/$f" "$installed/$f" || fail "$f is not installed as the zip has it"
done
[ "$(cd "$installed" && find . -type f | wc -l)" = "$(cd "$build/zip/hourmill" && find . -type f | wc -l)" ] ||
  fail "the install holds other files than the zip: $(cd "$installed" && find . -type f)"
mapfile -t lnk < <(shortcuts)
((${#lnk[@]} == 1)) && [ -s "${lnk[0]}" ] || fail "not one Start menu shortcut: ${lnk[*]}"
exe='C:\Program Files\HourMill\hourmill.exe'
expect_value 'HKCR\.tap' '' HourMill.Tape
expect_value 'HKCR\HourMill.Tape' '' 'HourMill Tape'
expect_value 'HKCR\HourMill.Tape\DefaultIcon' '' "$exe,0"
expect_value 'HKCR\HourMill.Tape\shell\open\command' '' "\"$exe\" \"%1\""
mapfile -t keys < <(entries)
((${#keys[@]} == 1)) || fail "${#keys[@]} uninstall entries of HourMill, not one"
expect_value "${keys[0]}" DisplayVersion "$version"
publisher=$(sed -n 's/^set(MANUFACTURER "\(.*\)")$/\1/p' "$build/msi-settings.cmake")
expect_value "${keys[0]}" Publisher "$publisher"
# The installed program says the same of itself in its version resource.
resource() { strings -el -n 3 "$installed/hourmill.exe" | grep -A1 -x "$1" | sed -n 2p; }
[ "$(resource ProductName)/$(resource ProductVersion)/$(resource CompanyName)" = \
  "HourMill/$version/$publisher" ] ||
  fail "the program's resource names $(resource ProductName) $(resource ProductVersion) of $(resource CompanyName)"
expect_value "${keys[0]}" DisplayIcon "$exe,0"
# The size, in KB: Windows' installer gives it as EstimatedSize, Wine's (which writes 0 there)
# as Size.
size=$(($(value "${keys[0]}" EstimatedSize)))
((size)) || size=$(value "${keys[0]}" Size)
kb=$(du -sk --apparent-size "$installed" | cut -f1)
((size > kb / 2 && size < kb * 2)) || fail "the uninstall entry gives $size KB for $kb KB"
echo "windows msi: installed $version: files, shortcut, file type, entry (${size} KB)"

# ---- The Start menu shortcut starts the installed program.
wine start "C:$(tr / '\\' <<<"${lnk[0]#"$drive"}")" >"$work/start.log" 2>&1 </dev/null ||
  { cat "$work/start.log"; fail "the Start menu shortcut did not start"; }
main=$(wait_window '^HourMill$' 300)
[ -n "$main" ] || fail "the Start menu shortcut showed no window"
pid=$(xdotool getwindowpid "$main")
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qiF 'Program Files\HourMill\hourmill.exe' ||
  fail "the shortcut started $(tr '\0' ' ' <"/proc/$pid/cmdline")"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 60 alt+F4
wait_gone "$main"
[ -s "$appdata/hourMill.ini" ] || fail "the installed program wrote no settings"
echo "windows msi: the Start menu shortcut started the installed program"

# ---- A Tape opens by its file type, as a double-click does.
mkdir -p "$work/tapes/again"
tape="$work/tapes/SUMS.TAP"
{
  for _ in $(seq 14); do printf ' \n'; done
  printf 'SUMS.TAP\n%39s\n%40s\n%39s\n' '1:30 +' '45 =' ':02:15 T'
} >"$tape"
wine start /unix "$tape" >/dev/null 2>&1 </dev/null
main=$(wait_window '^HourMill$' 300)
[ -n "$main" ] || fail "opening a Tape by its file type showed no window"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
import -window root "$shots/msi_open_by_type.png"
# Saved under the same name elsewhere, it is the same Tape, byte for byte.
xdotool key --delay 60 alt+f a
sleep 1
xdotool type --delay 30 "$(winpath "$work/tapes/again")\\SUMS.TAP"
sleep 0.3
xdotool key --delay 60 alt+s
for _ in $(seq 50); do [ -s "$work/tapes/again/SUMS.TAP" ] && break; sleep 0.1; done
sleep 0.3
cmp "$tape" "$work/tapes/again/SUMS.TAP" || fail "the Tape opened by its file type is not the file's"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 60 alt+F4
wait_gone "$main"
echo "windows msi: SUMS.TAP opened in the installed program by its file type"

# ---- A double-click while the program runs opens a window of its own, as on Linux.
wine start "C:$(tr / '\\' <<<"${lnk[0]#"$drive"}")" >/dev/null 2>&1 </dev/null
first=$(wait_window '^HourMill$' 300)
[ -n "$first" ] || fail "the Start menu shortcut showed no window the second time"
wine start /unix "$tape" >/dev/null 2>&1 </dev/null
windows=()
for _ in $(seq 300); do
  mapfile -t windows < <(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null || true)
  ((${#windows[@]} >= 2)) && break
  sleep 0.1
done
((${#windows[@]} == 2)) || fail "a Tape opened while the program runs showed ${#windows[@]} windows"
[ "$(xdotool getwindowpid "${windows[0]}")" != "$(xdotool getwindowpid "${windows[1]}")" ] ||
  fail "the second start showed its window in the first program"
sleep 1
# Both open where the settings put them, one over the other. With no window manager a click on
# the caption makes the window on top Wine's active one; each Alt+F4 closes one.
for left in 2 1; do
  xdotool mousemove --window "$(xdotool search --onlyvisible --name '^HourMill$' | head -1)" 60 8 \
    click 1
  sleep 0.3
  xdotool key --delay 60 alt+F4
  for _ in $(seq 50); do
    (($(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null | wc -l) < left)) && break
    sleep 0.1
  done
  (($(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null | wc -l) < left)) ||
    fail "a window of the two did not close"
done
echo "windows msi: a Tape opened while the program runs opened a second window"

# ---- The next version over this one: one entry, of the next version.
msiexec /i "$(winpath "$work/hourmill-$next-x64.msi")" ||
  { cat "$work/msiexec.log"; fail "msiexec /i of $next failed"; }
mapfile -t keys < <(entries)
((${#keys[@]} == 1)) || fail "after the upgrade ${#keys[@]} uninstall entries, not one"
expect_value "${keys[0]}" DisplayVersion "$next"
[ -s "$installed/hourmill.exe" ] && [ "$(shortcuts)" = "${lnk[0]}" ] || fail "the upgrade lost the program"
expect_value 'HKCR\.tap' '' HourMill.Tape
echo "windows msi: $next replaced $version, one entry left"

# ---- This version over the next is refused, and leaves the next.
if msiexec /i "$(winpath "$msi")"; then fail "$version was installed over $next"; fi
mapfile -t keys < <(entries)
((${#keys[@]} == 1)) || fail "after the refused downgrade ${#keys[@]} uninstall entries, not one"
expect_value "${keys[0]}" DisplayVersion "$next"
echo "windows msi: $version over $next was refused"

# ---- The uninstall: nothing of the product, the user's settings and Tapes untouched.
cp "$appdata/hourMill.ini" "$work/settings.ini"
msiexec /x "$(winpath "$work/hourmill-$next-x64.msi")" ||
  { cat "$work/msiexec.log"; fail "msiexec /x failed"; }
left=$(traces)
[ -z "$left" ] || fail "the uninstall left: $left"
# Nor anything else that names it, file, registry key or value, that was not there before.
named "${keys[0]##*\\}" >"$work/named-after.txt"
left=$(comm -13 "$work/named-before.txt" "$work/named-after.txt")
[ -z "$left" ] || fail "the uninstall left: $left"
cmp -s "$appdata/hourMill.ini" "$work/settings.ini" || fail "the uninstall touched hourMill.ini"
[ -s "$tape" ] || fail "the uninstall touched the Tape"
echo "windows msi: the uninstall left nothing of the product, and the settings and Tapes as they were"
