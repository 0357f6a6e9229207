#!/usr/bin/env bash
# HourMill under Wine beside its Win32 floors, in the Windows build's own prefix (made and warmed
# by scripts/windows.sh) on a private X display:
#   open    open_bench against fill_floor on the same Tape file, at each size asked, with the
#           growth between sizes (10 for a linear step) and the memory a Tape line keeps;
#   start   hourmill.exe against min_window.exe, from launch to the window mapped, and the peak
#           memory of each until then.
# Rounds are interleaved; each figure is the ratio to the floor's of the same round, min and
# median over the rounds, printed with the load average. A figure over its goal is printed
# MISSED and makes the exit status 1; one that cannot be measured fails with status 2.
# Usage: bench/windows/run.sh [--rounds N] [--start-rounds N] [LINES...]   (default 1000 .. 10^6)
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$self")/../.."
build=$PWD/build-windows

if [ -z "${HOURMILL_BENCH_DISPLAY:-}" ]; then
  HOURMILL_BENCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" "$@"
fi

rounds=7
start_rounds=9
sizes=()
while (($#)); do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --start-rounds) start_rounds=$2; shift 2 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
((${#sizes[@]})) || sizes=(1000 10000 100000 1000000)

for exe in bench/windows/open_bench.exe bench/windows/fill_floor.exe bench/windows/min_window.exe \
           zip/hourmill/hourmill.exe; do
  [ -f "$build/$exe" ] || { echo "no $build/$exe: build with scripts/windows.sh first" >&2; exit 2; }
done
[ -f "$build/wineprefix/system.reg" ] || { echo "no prefix: run scripts/windows.sh first" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool (scripts/deps.sh windows)" >&2; exit 2; }

export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
work=$(mktemp -d)
# Warm: Wine's services are up and the programs' pages are in the cache before the first round.
wine cmd /c exit >/dev/null 2>&1 </dev/null

missed=0
failed=0
load() { cut -d' ' -f1-3 /proc/loadavg; }
# min and median of the numbers on standard input
stats() { sort -g | awk '{a[NR]=$1} END {if (!NR) exit 1; m = NR % 2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "%.3f %.3f", a[1], m}'; }
# label, the ratios (one a line), goal
report() {
  local s min med
  if ! s=$(printf '%s\n' "$2" | grep . | stats); then
    printf '%-44s %s\n' "$1" "NOT MEASURED"; failed=1; return
  fi
  read -r min med <<<"$s"
  local verdict=""
  awk -v m="$med" -v g="$3" 'BEGIN {exit !(m > g)}' && { verdict="  MISSED"; missed=1; }
  printf '%-44s min %7.3f  median %7.3f  goal %5.2f%s\n' "$1" "$min" "$med" "$3" "$verdict"
}

# ---- Open -------------------------------------------------------------------------------------

# A Tape file of N lines of 16 characters, its title line where the Tape keeps it.
tape_file() {
  awk -v n="$1" 'BEGIN {for (i = 0; i < n; i++) print (i == 14 ? "BIG.TAP" : "       1:00:00 +")}' \
    >"$work/big$1.tap"
}

value() { awk -v k="$1" '$1 == k {print $2}'; }  # key: from a program's report

declare -A open_ms floor_ms open_bytes floor_bytes
echo "open: $rounds interleaved rounds a size; load average $(load)"
for n in "${sizes[@]}"; do
  tape_file "$n"
  file="Z:$work/big$n.tap"
  ratios=""; mem=""; ours=""; theirs=""
  for ((r = 0; r < rounds; r++)); do
    a=$(wine "$build/bench/windows/open_bench.exe" "$file" 2>/dev/null </dev/null | tr -d '\r') || true
    b=$(wine "$build/bench/windows/fill_floor.exe" "$file" 2>/dev/null </dev/null | tr -d '\r') || true
    if [ "$(value lines <<<"$a")" != "$n" ] || [ "$(value lines <<<"$b")" != "$n" ]; then
      echo "round $r of $n lines: not every line was loaded" >&2; continue
    fi
    ta=$(value open_ms <<<"$a"); tb=$(value open_ms <<<"$b")
    ours+="$ta"$'\n'; theirs+="$tb"$'\n'
    ratios+=$(awk -v a="$ta" -v b="$tb" 'BEGIN {printf "%.6f", a / b}')$'\n'
    ma=$(value bytes <<<"$a"); mb=$(value bytes <<<"$b")
    mem+=$(awk -v a="$ma" -v b="$mb" 'BEGIN {if (b > 0) printf "%.6f", a / b}')$'\n'
    open_bytes[$n]=$ma; floor_bytes[$n]=$mb
  done
  open_ms[$n]=$(printf '%s' "$ours" | grep . | stats | cut -d' ' -f2 || echo 0)
  floor_ms[$n]=$(printf '%s' "$theirs" | grep . | stats | cut -d' ' -f2 || echo 0)
  printf '%8d lines: HourMill median %9.1f ms, floor %9.1f ms; a line keeps %6.1f B, the floor %6.1f B\n' \
    "$n" "${open_ms[$n]}" "${floor_ms[$n]}" \
    "$(awk -v b="${open_bytes[$n]:-0}" -v n="$n" 'BEGIN {print b / n}')" \
    "$(awk -v b="${floor_bytes[$n]:-0}" -v n="$n" 'BEGIN {print b / n}')"
  report "open $n lines / fill_floor" "$ratios" 1.5
  # The memory figure is held to its goal where a line's share outweighs the program's own.
  if ((n >= 100000)); then report "memory of $n lines / fill_floor" "$mem" 1.2; fi
done
# Growth: the time of ten times the lines over the time of these; 10 is linear.
prev=""
for n in "${sizes[@]}"; do
  if [ -n "$prev" ]; then
    awk -v a="${open_ms[$n]}" -v b="${open_ms[$prev]}" -v c="${floor_ms[$n]}" -v d="${floor_ms[$prev]}" \
      -v n="$n" -v p="$prev" 'BEGIN {printf "growth %d -> %d lines: HourMill x%.1f, floor x%.1f (lines x%.0f)\n", p, n, (b > 0 ? a / b : 0), (d > 0 ? c / d : 0), n / p}'
  fi
  prev=$n
done

# ---- Start ------------------------------------------------------------------------------------

# Launches a program and waits for its window; prints the microseconds to the window mapped and
# the process's peak resident memory in kB by then.
start_once() {  # exe, window name
  local begin end pid window wpid hwm deadline
  begin=$(date +%s%N)
  wine "$1" >/dev/null 2>&1 </dev/null &
  pid=$!
  deadline=$((SECONDS + 30))
  until window=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1) && [ -n "$window" ]; do
    if ((SECONDS > deadline)); then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return 1; fi
  done
  end=$(date +%s%N)
  wpid=$(xdotool getwindowpid "$window" 2>/dev/null || echo "$pid")
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$wpid/status" 2>/dev/null || echo 0)
  kill "$wpid" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The next one starts on a quiet server.
  while xdotool search --name "^$2\$" >/dev/null 2>&1; do sleep 0.05; done
  echo "$(((end - begin) / 1000)) $hwm"
}

echo
echo "start: $start_rounds interleaved rounds; load average $(load)"
times=""; peaks=""; ours=""; theirs=""
for ((r = 0; r < start_rounds; r++)); do
  a=$(start_once "$build/zip/hourmill/hourmill.exe" HourMill) || { echo "round $r: no HourMill window" >&2; continue; }
  b=$(start_once "$build/bench/windows/min_window.exe" MinWindow) || { echo "round $r: no MinWindow window" >&2; continue; }
  read -r ta ma <<<"$a"; read -r tb mb <<<"$b"
  ours+="$ta $ma"$'\n'; theirs+="$tb $mb"$'\n'
  times+=$(awk -v a="$ta" -v b="$tb" 'BEGIN {printf "%.6f", a / b}')$'\n'
  peaks+=$(awk -v a="$ma" -v b="$mb" 'BEGIN {if (b > 0) printf "%.6f", a / b}')$'\n'
done
printf 'HourMill median %s ms, peak %s MB; min_window median %s ms, peak %s MB\n' \
  "$(printf '%s' "$ours" | awk '{print $1 / 1000}' | stats | cut -d' ' -f2)" \
  "$(printf '%s' "$ours" | awk '{print $2 / 1024}' | stats | cut -d' ' -f2)" \
  "$(printf '%s' "$theirs" | awk '{print $1 / 1000}' | stats | cut -d' ' -f2)" \
  "$(printf '%s' "$theirs" | awk '{print $2 / 1024}' | stats | cut -d' ' -f2)" || true
report "start to mapped window / min_window" "$times" 1.1
report "peak memory at start / min_window" "$peaks" 1.5
echo "load average at the end $(load)"
((failed)) && exit 2
((missed)) && exit 1
exit 0
