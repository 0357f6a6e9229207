#!/usr/bin/env bash
# The program itself, started as `hourmill WEEK.TAP` from the Tape's folder on an X server of
# its own, with settings of its own, and used as a person would with xdotool: a step typed,
# then Save Tape from the File menu. Save writes the file without asking only when the Tape is
# the file's, under its title, so what it writes shows the Tape the program opened: the file's
# lines, its title, and the step after them. Then Exit, and the program ends by itself.
set -uo pipefail
# Under the sanitizers: the X keyboard library (libxkbcommon-x11) hands strndup a counted string
# without its terminator, which strict string checks take for an overflow; it is not the program's.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"; fi
program=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/deps.sh installs it" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "hourmill WEEK.TAP: $*" >&2
  [ -s "$work/err" ] && sed 's/^/  program: /' "$work/err" >&2
  exit 1
}
# Waits, a tenth of a second at a time, up to a generous deadline for a command to succeed.
patiently() {
  local tries=300
  until "$@"; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

# A display of its own, whatever else runs: the server picks a free number and says which.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
patiently test -s "$work/display" || fail "no X server started"
export DISPLAY=":$(head -1 "$work/display")"
mkdir -p "$work/home" "$work/config" "$work/runtime" "$work/tapes"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

tape="$work/tapes/WEEK.TAP"
{
  for _ in $(seq 14); do echo " "; done
  echo "WEEK.TAP"
  printf '%40s\n' "1:30 +" "45 +"
} >"$tape"
cp "$tape" "$work/opened"

(cd "$work/tapes" && exec "$program" WEEK.TAP) >"$work/out" 2>"$work/err" </dev/null &
pid=$!
main=""
shown() { main=$(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null | head -1) && [ -n "$main" ]; }
patiently shown || fail "the main window never showed"
[ "$(xdotool getwindowname "$main")" = HourMill ] || fail "the caption is not HourMill"
patiently xdotool windowfocus --sync "$main" || fail "the main window takes no focus"
sleep 0.5
xdotool type --delay 80 "5+"
sleep 0.5
# The File menu, and its Save Tape once the menu shows.
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
before=$(windows)
xdotool key alt+f
menu_shown() { [ "$(windows)" -gt "$before" ]; }
patiently menu_shown || fail "Alt+F opened no File menu"
xdotool key s

changed() { ! cmp -s "$tape" "$work/opened"; }
patiently changed || fail "Save Tape did not write WEEK.TAP (a dialog asked for a name?)"
sleep 0.5
# The opened lines byte for byte, then the step (its leading blanks line it up in the Tape's
# font, so their number is the font's).
lines=$(wc -l <"$work/opened")
if ! cmp -s <(head -n "$lines" "$tape") "$work/opened" || [ "$(wc -l <"$tape")" != $((lines + 1)) ] ||
  ! tail -n 1 "$tape" | grep -Eq '^ +5 \+$'; then
  fail "WEEK.TAP as saved is not the Tape it held plus the step:
$(diff "$work/opened" "$tape")"
fi

xdotool key alt+F4
gone() { ! kill -0 "$pid" 2>/dev/null; }
patiently gone || fail "Exit did not end the program"
wait "$pid"
status=$?
pid=""
[ "$status" = 0 ] || fail "the program ended with status $status"
grep -q '^WindowXPos=' "$work/config/hourmill/hourMill.ini" 2>/dev/null ||
  fail "Exit wrote no settings into its own folder"
exit 0
