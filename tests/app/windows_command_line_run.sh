#!/usr/bin/env bash
# hourmill.exe under Wine as a console and a file association start it: the forms that answer
# on the standard streams it is given (bytes as they are, exit statuses as on Linux), then the
# program started with a Tape whose path has blanks, as the association passes it ("%1"),
# typed into and saved with Save Tape, which writes without asking only when the Tape opened is
# the file's under its own title.
set -uo pipefail
wine=$1
program=$2
shots=$3
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }
# expect STATUS STDOUT STDERR ARGS...: standard input from $work/in; the streams through files,
# so that what Wine leaves running cannot hold them open.
expect() {
  local status=$1 out=$2 err=$3
  shift 3
  "$wine" "$program" "$@" <"$work/in" >"$work/out" 2>"$work/err"
  local code=$?
  if [ "$code" != "$status" ] || [ "$(cat "$work/out")" != "$out" ] || [ "$(cat "$work/err")" != "$err" ]; then
    echo "hourmill.exe $*: status $code, stdout [$(cat "$work/out")], stderr [$(cat "$work/err")]" >&2
    fail=1
  fi
}
mkdir -p "$work/my tapes"
: >"$work/in"
expect 0 ':02:15' '' --calc '1:30+45='
expect 1 'Overflow' '' --calc '99999999*2='
expect 1 '' "hourmill: --calc:2: not a calculator key: 'x'" --calc 1x
expect 2 '' "hourmill: unknown option '--bogus' (try 'hourmill --help')" --bogus
"$wine" "$program" --version <"$work/in" >"$work/out" 2>&1
grep -Eq '^hourmill [0-9]+\.[0-9]+$' "$work/out" || { echo "--version: [$(cat "$work/out")]" >&2; fail=1; }
"$wine" "$program" --help <"$work/in" >"$work/out" 2>&1
grep -q -- '--sum \[--tape\]' "$work/out" || { echo "--help: [$(cat "$work/out")]" >&2; fail=1; }
printf '1:30\r\n45\n# lunch\n1h\n' >"$work/in"
expect 0 '1:02:15' '' --sum
"$wine" "$program" --sum --tape <"$work/in" >"$work/my tapes/WEEK.TAP" 2>"$work/err"
# The Tape as a Tape file: a line feed after each line, no carriage return.
if [ "$(wc -l <"$work/my tapes/WEEK.TAP")" != 21 ] || grep -q $'\r' "$work/my tapes/WEEK.TAP"; then
  echo "--sum --tape wrote:" >&2; cat -A "$work/my tapes/WEEK.TAP" >&2; fail=1
fi
: >"$work/in"
expect 0 '1:02:15' '' --total "$(winpath "$work/my tapes/WEEK.TAP")"
(cd "$work/my tapes" && "$wine" "$program" --total WEEK.TAP <"$work/in" >"$work/out" 2>"$work/err")
[ "$(cat "$work/out")" = 1:02:15 ] || { echo "--total of a relative path: [$(cat "$work/out")] [$(cat "$work/err")]" >&2; fail=1; }
printf '1:30\n4 5\n' >"$work/in"
expect 1 '' "hourmill: -:2: not a time: '4 5'" --sum -

command -v xdotool >/dev/null || { echo "xdotool is missing: bash scripts/deps.sh installs it" >&2; exit 1; }
# Started with no console and no streams, as a shortcut starts it: --version in a message box,
# which Return closes.
shown() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
}
"$wine" start /wait /unix "$program" --version </dev/null >"$work/out" 2>&1 &
starter=$!
box=$(shown)
if [ -z "$box" ]; then
  echo "--version with no console showed no message box" >&2; fail=1
else
  sleep 0.5
  mkdir -p "$shots" && import -window root "$shots/version_box.png"
  xdotool key Return
fi
wait "$starter" || { echo "--version with no console ended with status $?" >&2; fail=1; }

# Started on a Tape, as a double-click on it starts the program.
# Its title line names the file, so that Save Tape writes it without asking.
sed -i '15s/.*/WEEK.TAP/' "$work/my tapes/WEEK.TAP"
cp "$work/my tapes/WEEK.TAP" "$work/opened"
"$wine" "$program" "$(winpath "$work/my tapes/WEEK.TAP")" </dev/null >"$work/out" 2>&1 &
pid=$!
main=$(shown)
[ -n "$main" ] || { echo "the main window never showed" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool type --delay 80 "5+"
sleep 0.5
xdotool key --delay 200 alt+f s
for _ in $(seq 100); do ! cmp -s "$work/my tapes/WEEK.TAP" "$work/opened" && break; sleep 0.1; done
sleep 0.5
lines=$(wc -l <"$work/opened")
if ! cmp -s <(head -n "$lines" "$work/my tapes/WEEK.TAP") "$work/opened" ||
  [ "$(wc -l <"$work/my tapes/WEEK.TAP")" != $((lines + 1)) ] ||
  ! tail -n 1 "$work/my tapes/WEEK.TAP" | grep -Eq '^ +5 \+$'; then
  echo "the Tape opened from a path with blanks did not save as its lines and the step:" >&2
  diff "$work/opened" "$work/my tapes/WEEK.TAP" >&2
  fail=1
fi
xdotool key alt+F4 2>/dev/null
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
exit $fail
