#!/usr/bin/env bash
# Installs what is missing, builds Velmora with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/build.sh -DVELMORA_TESTS=ON
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
# A short fuzzing run of each reader and loader, built with clang in build-fuzz/.
bash scripts/fuzz.sh 30
