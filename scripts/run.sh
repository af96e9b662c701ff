#!/usr/bin/env bash
# Builds Veltrin (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -DVELTRIN_BUILD_TESTS=OFF -DVELTRIN_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/bin/Veltrin "$@"
