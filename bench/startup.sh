#!/usr/bin/env bash
# Start-up on an X server of its own (Xvfb), in interleaved rounds, each run timed from launch
# until its window is shown and its program answers (bench/window_answers):
# - `hourmill` against a bare Qt window (bench/bare_window); goal: at most 1.2;
# - `hourmill FILE`, a Tape file of a million lines, against the bare window's start plus the
#   open floor (bench/open_floor: the same file read and split into one arena); goal: at
#   most 1.1.
# Prints each ratio's min and median over the rounds, the median held to the goal, and the load
# average. Exit status 0 when every goal is met, 1 when one is missed (MISSED), 2 when one
# cannot be measured (NOT MEASURED).
# Usage: bench/startup.sh [build-dir] [rounds]
set -euo pipefail
# A desktop has a session bus, which Qt asks at start (accessibility, the global menu); with
# none, the D-Bus library forks the program to look for one, and the fork makes every page the
# program then writes to a copy-on-write fault. The runs get a bus of their own, as on a
# desktop, where one can be had.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- bash "$0" "$@"
fi
build=$(cd "${1:-build}" && pwd)
rounds=${2:-9}
for tool in Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool (bash scripts/deps.sh linux)"; exit 2; }
done
for program in hourmill bench/bare_window bench/open_floor bench/window_answers; do
    [ -x "$build/$program" ] || { echo "NOT MEASURED: no $build/$program"; exit 2; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# A display number that is free, as the server itself finds it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "NOT MEASURED: Xvfb did not start"; exit 2; }
export DISPLAY=":$(cat "$work/display")"
export XDG_CONFIG_HOME=$work/settings
mkdir -p "$XDG_CONFIG_HOME"

tape=$work/BIG.TAP
awk 'BEGIN { for (i = 0; i < 1000000; i++) print (i == 14 ? "BIG.TAP" : "       1:00:00 +") }' >"$tape"

# Microseconds from launch until the window named $1 answers; the rest is the command.
time_to_answer() {
    local name=$1 start end waiter pid answered=0
    shift
    "$build/bench/window_answers" "$name" 20000 &
    waiter=$!
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    wait "$waiter" || answered=$?
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The server and the system are done with the run before the next one starts, which would
    # otherwise pay for this one's going (its windows, its memory).
    sleep 0.3
    if [ "$answered" -ne 0 ]; then
        echo "no answering window named $name from $* within 20 s (status $answered)" >&2
        return 1
    fi
    echo $(((end - start) / 1000))
}

plain=() ; withFile=()
failed=0
for ((i = 0; i < rounds; i++)); do
    ours=$(time_to_answer HourMill "$build/hourmill") || { failed=1; break; }
    bare=$(time_to_answer BareWindow "$build/bench/bare_window") || { failed=1; break; }
    opened=$(time_to_answer HourMill "$build/hourmill" "$tape") || { failed=1; break; }
    floor=$("$build/bench/open_floor" "$tape") || { failed=1; break; }
    echo "round $((i + 1)): hourmill $ours us, bare window $bare us, hourmill FILE $opened us, open floor $floor us"
    plain+=("$(awk -v a="$ours" -v b="$bare" 'BEGIN { print a / b }')")
    withFile+=("$(awk -v a="$opened" -v b="$bare" -v c="$floor" 'BEGIN { print a / (b + c) }')")
done

# Label, goal, ratios: prints the line and answers 0 met, 1 missed, 2 not measured.
ratio_line() {
    local label=$1 goal=$2
    shift 2
    if [ "$#" -eq 0 ] || [ "$failed" -ne 0 ]; then
        printf '%-52s %11s %11s %9s  NOT MEASURED\n' "$label" - - "$goal"
        return 2
    fi
    printf '%s\n' "$@" | sort -g | awk -v label="$label" -v goal="$goal" '
        { a[NR] = $1 }
        END {
            median = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf "%-52s %11.6g %11.6g %9s%s\n", label, a[1], median, goal, median <= goal ? "" : "  MISSED"
            exit median <= goal ? 0 : 1
        }'
}

printf '\n%-52s %11s %11s %9s\n' ratio min median goal
outcome=0
ratio_line "hourmill / bare window" 1.2 "${plain[@]}" || outcome=$(( $? > outcome ? $? : outcome ))
ratio_line "hourmill FILE / (bare window + open floor)" 1.1 "${withFile[@]}" ||
    outcome=$(( $? > outcome ? $? : outcome ))
echo "rounds: ${#plain[@]}; load average: $(cut -d' ' -f1-3 /proc/loadavg); session bus: $([ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && echo yes || echo none)"
exit "$outcome"
