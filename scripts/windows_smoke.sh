#!/usr/bin/env bash
# Starts build-windows/hourmill.exe under Wine on the current (private) X display and uses it
# as a person would with xdotool: a drag of its caption, [1:30 + 45 Return], the File menu, the
# About box, then Save Tape As, New Tape and Open Tape on the saved file, saved again; with
# HOURMILL_SMOKE_PDFS (the folder of a CUPS PDF queue that is the default printer) Print Tape
# too. Pictures of each step go to build-windows/screenshots/; the run fails when the window
# never shows, when the printed PDF does not hold the Tape, when the Tape file is not written,
# when the reopened Tape does not save byte for byte the same, or when Exit does not save where
# the window was dragged to.
# Called by scripts/windows.sh, with WINEPREFIX and the display already set up.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
shots="$build/screenshots"
work="$build/smoke"
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"
# The program's settings stay in the build's Wine prefix; a run starts on a fresh one.
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/hourmill"
rm -rf "$appdata"

shot() { import -window root "$shots/$1.png"; }
keys() { xdotool key --delay 60 "$@"; sleep 0.5; }
# shellcheck source=scripts/x_windows.sh
source scripts/x_windows.sh  # the folder is the repository's, as cd made it
# A path as the Windows program sees it (Wine's drive Z: is the root).
winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }

start=$(date +%s%N)
wine "$build/hourmill.exe" >"$work/hourmill.log" 2>&1 </dev/null &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(wait_window '^HourMill$' 300)
if [ -z "$main" ]; then
  echo "windows smoke: the main window never showed"; cat "$work/hourmill.log"; exit 1
fi
echo "windows smoke: the main window showed after $((($(date +%s%N) - start) / 1000000)) ms"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
shot start
# A person drags the window by its caption, as the system draws it: Exit, at the end, writes
# where the frame's top-left corner then is.
corner() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\).*/\1 \2/p'
}
read -r wx wy <<<"$(corner "$main")"
xdotool mousemove $((wx + 60)) $((wy + 8)) sleep 0.2 mousedown 1 sleep 0.2 \
  mousemove $((wx + 30)) $((wy - 20)) sleep 0.2 mousemove $((wx - 3)) $((wy - 71)) sleep 0.2 mouseup 1
sleep 0.5
[ "$(corner "$main")" != "$wx $wy" ] || { echo "windows smoke: the drag did not move the window"; exit 1; }
shot dragged
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool type --delay 80 "1:30+45"
keys Return
sleep 0.5
shot sum

if [ -n "${HOURMILL_SMOKE_PDFS:-}" ]; then
  before=$(ls "$HOURMILL_SMOKE_PDFS" | wc -l)
  keys alt+f p
  sleep 2
  shot print_dialog
  keys Return
  pdf=""
  for _ in $(seq 300); do
    if [ "$(ls "$HOURMILL_SMOKE_PDFS" | wc -l)" -gt "$before" ]; then
      pdf=$(ls -t "$HOURMILL_SMOKE_PDFS"/*.pdf | head -1)
      break
    fi
    sleep 0.1
  done
  [ -n "$pdf" ] || { echo "windows smoke: Print Tape made no PDF"; exit 1; }
  sleep 1
  pdftotext -layout "$pdf" "$work/printed.txt"
  grep -q ':02:15 T' "$work/printed.txt" ||
    { echo "windows smoke: the printed Tape lacks its total"; cat "$work/printed.txt"; exit 1; }
  echo "windows smoke: Print Tape printed the Tape to $pdf"
  rm -f "$pdf"
fi

keys alt+f
shot menu_file
keys Escape Escape

keys alt+h a
about=$(wait_window '^About' 50)
shot about_box
[ -n "$about" ] || echo "windows smoke: no About box showed"
keys Return

# Help on its contents in the help viewer, which Escape closes.
keys F1
viewer=$(wait_window '^HourMill Help$' 50)
[ -n "$viewer" ] || { echo "windows smoke: F1 opened no help viewer"; exit 1; }
sleep 0.5
shot help_viewer
keys Escape
xdotool windowfocus --sync "$main" 2>/dev/null || true

# The calculators' dialogs, each closed with Escape.
keys alt+o l
sleep 1.5
shot clock_calculator
keys Escape
keys alt+o t
sleep 2
shot time_zones
keys Escape
sleep 0.5

save() {  # Save Tape As, to $1
  keys alt+f a
  sleep 1
  shot "save_dialog_$2"
  xdotool type --delay 30 "$(winpath "$work")\\$1"
  sleep 0.5
  shot "save_typed_$2"
  # The button, not Return, which the name box's completion list may take.
  keys alt+s
  sleep 1
  sleep 2
  shot "saved_$2"
}
save first 1
# The default extension is added as the dialog spells it.
tape_file() { find "$work" -maxdepth 1 -iname "$1.tap" | head -1; }
first=$(tape_file first)
[ -s "$first" ] || { echo "windows smoke: no Tape file was written"; ls -la "$work"; exit 1; }
keys ctrl+n
sleep 0.5
keys ctrl+o
sleep 1
xdotool type --delay 30 "$(winpath "$first")"
keys alt+o
sleep 1
sleep 1
shot reopened
# Under the same name in another folder, so that even its title line is the same.
mkdir -p "$work/again"
save 'again\first' 2
second=$(find "$work/again" -maxdepth 1 -iname first.tap | head -1)
[ -s "$second" ] || { echo "windows smoke: the reopened Tape was not saved"; exit 1; }
cmp "$first" "$second"
echo "windows smoke: the Tape reopened and saved again byte for byte ($(wc -c <"$first") bytes)"

left=$(corner "$main")
keys alt+F4
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
saved="$(tr -d '\r' <"$appdata/hourMill.ini" | sed -n 's/^WindowXPos=//p') $(tr -d '\r' <"$appdata/hourMill.ini" | sed -n 's/^WindowYPos=//p')"
[ "$saved" = "$left" ] ||
  { echo "windows smoke: Exit saved the place $saved, where the window's frame was at $left"; exit 1; }
echo "windows smoke: Exit saved the place the window was dragged to ($saved)"

# Once more in a desktop of Wine's, which draws the frame, the caption and its icon, at the place
# the first run left in the settings.
wine explorer /desktop=HourMill,1024x768 "$build/hourmill.exe" >/dev/null 2>&1 </dev/null &
pid=$!
desktop=$(wait_window 'Wine desktop' 100)
sleep 3
shot framed
if [ -n "$desktop" ]; then
  xdotool windowfocus --sync "$desktop" 2>/dev/null || true
  keys alt+F4
fi
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
echo "windows smoke: screenshots in $shots"
