#!/usr/bin/env bash
# Builds HourMill and runs every test (on Qt's offscreen platform: no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
