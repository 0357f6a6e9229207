#!/usr/bin/env bash
# Builds HourMill and runs every test (on Qt's offscreen platform: no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --preset linux -j"$(nproc)"
