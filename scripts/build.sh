#!/usr/bin/env bash
# Configures and builds HourMill in build/ (installing what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$(nproc)"
