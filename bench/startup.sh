#!/usr/bin/env bash
# Starts HourMill and a bare Qt window alternately under Xvfb, timing each from launch until
# its window is mapped, and prints the ratio of the medians (HourMill / bare window).
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
command -v xdotool >/dev/null || { echo "needs xdotool (apt-get install xdotool)"; exit 2; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)"; exit 2; }

display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
sleep 1
settings=$(mktemp -d)
export XDG_CONFIG_HOME=$settings

time_to_window() {  # program, window name
    local start end pid
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    # xdotool's own --sync polls only twice a second: ask in a tight loop instead.
    local deadline=$((SECONDS + 20))
    until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
        if ((SECONDS > deadline)); then
            echo "no window named $2 from $1 within 20 s" >&2
            kill "$pid" 2>/dev/null
            exit 1
        fi
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

ours=(); bare=()
for ((i = 0; i < runs; i++)); do
    ours+=("$(time_to_window "$build/hourmill" HourMill)")
    bare+=("$(time_to_window "$build/bench/bare_window" BareWindow)")
done
m_ours=$(printf '%s\n' "${ours[@]}" | median)
m_bare=$(printf '%s\n' "${bare[@]}" | median)
echo "HourMill median: ${m_ours} us; bare Qt window median: ${m_bare} us"
awk -v a="$m_ours" -v b="$m_bare" 'BEGIN {printf "ratio: %.2f (goal: at most 1.20)\n", a / b}'
rm -rf "$settings"
