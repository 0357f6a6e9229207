#!/usr/bin/env bash
# The program itself, started with no display at all: the answers that need no window come,
# with their exit status, and a run that needs one says how to get one.
set -uo pipefail
program=$1
fail=0
# expect STATUS STREAM PATTERN ARGS...: exit status, the stream that must match, and the other
# stream must be empty.
expect() {
    local status=$1 stream=$2 pattern=$3
    shift 3
    local out err code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>/tmp/hourmill-run-err.$$)
    code=$?
    err=$(cat /tmp/hourmill-run-err.$$)
    rm -f /tmp/hourmill-run-err.$$
    local shown=$out other=$err
    [ "$stream" = stderr ] && shown=$err other=$out
    if [ "$code" != "$status" ] || ! grep -Eq -- "$pattern" <<<"$shown" || [ -n "$other" ]; then
        echo "hourmill $*: status $code, stdout [$out], stderr [$err]" >&2
        fail=1
    fi
}
expect 0 stdout '^Usage: hourmill \[FILE\]' --help
expect 0 stdout '^hourmill [0-9]+\.[0-9]+' --version
expect 2 stderr "^hourmill: unknown option '--bogus' \(try 'hourmill --help'\)$" --bogus
expect 1 stderr '^hourmill: no display to open a window on; .*xvfb-run$'
expect 1 stderr 'xvfb-run' SUMS.TAP
# The forms that work on standard streams, with no display and no platform brought up.
expect 0 stdout '^:02:15$' --calc '1:30+45='
expect 0 stdout '^1:30:00$' --calc 1h30m=
expect 1 stdout '^Overflow$' --calc '99999999*2='
expect 1 stderr "^hourmill: --calc:2: not a calculator key: 'x'$" --calc 1x
expect 2 stderr '^hourmill: --tape goes with --sum' --tape
expect 1 stderr '^hourmill: /nonexistent/WEEK.TAP: No such file or directory$' --total /nonexistent/WEEK.TAP
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1:30\r\n45\n# lunch\n1h\n' >"$work/times.txt"
sum=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --sum - <"$work/times.txt")
[ "$sum" = 1:02:15 ] || { echo "--sum from standard input: [$sum]" >&2; fail=1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --sum --tape "$work/times.txt" >"$work/WEEK.TAP"
expect 0 stdout '^1:02:15$' --total "$work/WEEK.TAP"
printf '1:30\n4 5\n' >"$work/bad.txt"
expect 1 stderr "^hourmill: $work/bad.txt:2: not a time: '4 5'$" --sum "$work/bad.txt"
# One line, naming no platform plugin a person could not use.
msg=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
[ "$(wc -l <<<"$msg")" = 1 ] && ! grep -qi offscreen <<<"$msg" || { echo "message: $msg" >&2; fail=1; }
exit $fail
