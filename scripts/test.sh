#!/usr/bin/env bash
# Builds Veltrin with its tests (installing what is missing) and runs every
# test. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

jobs=$(nproc)
cmake -S . -B build -DVELTRIN_BUILD_TESTS=ON
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
