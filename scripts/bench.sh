#!/usr/bin/env bash
# A short run of every benchmark of build/ (one round each, each benchmark timed briefly): a
# benchmark that errors or cannot measure a figure fails the run; a missed goal is printed as
# MISSED and does not (shared machines are too noisy to hold a short run to its goals). The
# full runs are in bench/README.md.
# Usage: scripts/bench.sh [build-dir]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export HOURMILL_BENCH_ROUNDS=1
failed=()
missed=()

run() {  # name, command...
    local name=$1 status=0
    shift
    echo "== $name"
    "$@" || status=$?
    case $status in
        0) ;;
        1) missed+=("$name") ;;
        *) failed+=("$name (exit status $status)") ;;
    esac
}

for binary in hourmill_bench hourmill_tape_bench hourmill_files_bench hourmill_files_memory_bench \
    hourmill_gui_bench hourmill_print_bench hourmill_zones_bench hourmill_zones_dialog_bench \
    hourmill_settings_bench hourmill_cli_bench; do
    if [ ! -x "$build/bench/$binary" ]; then
        failed+=("$binary (not built)")
        continue
    fi
    run "$binary" "$build/bench/$binary" --benchmark_min_time=0.01 --benchmark_color=false
done
run startup.sh bash bench/startup.sh "$build" 2

echo
for name in "${missed[@]}"; do echo "MISSED (a goal of the short run): $name"; done
for name in "${failed[@]}"; do echo "FAILED: $name"; done
[ "${#failed[@]}" -eq 0 ]
