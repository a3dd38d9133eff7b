#!/usr/bin/env bash
# Installs what is missing, builds Velmora with its tests and runs every test: a short
# fuzzing run of each reader and loader (built with clang in build-fuzz/), then CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/build.sh -DVELMORA_TESTS=ON
FUZZ_SEED=1 bash scripts/fuzz.sh 30
cd build
ctest --output-on-failure -j"$(nproc)"
