#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each on its corpus in
# fuzz/corpus/NAME/ for SECONDS (default 5). New inputs go to build-fuzz/found/NAME/, crashes to
# build-fuzz/crashes/; the run fails if any target fails.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#   FUZZ_ARGS="-runs=10000000" bash scripts/fuzz.sh 0 profile_fuzzer   (a long run)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true

bash scripts/deps.sh linux fuzz

jobs=$(nproc)
((jobs > 8)) && jobs=8
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
mkdir -p build-fuzz/crashes
status=0
for name in "${targets[@]}"; do
  mkdir -p "build-fuzz/found/$name"
  limit=()
  ((seconds > 0)) && limit=(-max_total_time="$seconds")
  echo "== $name"
  # shellcheck disable=SC2086
  if ! "build-fuzz/fuzz/$name" "${limit[@]}" ${FUZZ_ARGS:-} -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/found/$name" "fuzz/corpus/$name" \
      >"build-fuzz/$name.log" 2>&1; then
    tail -n 40 "build-fuzz/$name.log"
    status=1
  else
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' \
      "build-fuzz/$name.log" || true
  fi
done
exit $status
