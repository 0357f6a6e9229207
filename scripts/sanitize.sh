#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs them: any report (a memory fault, undefined behaviour, a leak) fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
((jobs > 8)) && jobs=8
cmake --preset asan >/dev/null
# Set before the build too: listing the tests runs them (the test preset sets them for ctest).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"
