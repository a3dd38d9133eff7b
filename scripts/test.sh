#!/usr/bin/env bash
# Installs what is missing, builds Velmora with its tests and runs every test: a short
# fuzzing run of each reader and loader (built with clang in build-fuzz/), CTest, the browser
# build in headless Chromium (against the Linux build's trace), then the Windows build with its
# Wine tests and the Linux packages with their install test.
# Each stage's time is printed at the end. Runs every stage and fails if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

failed=()
times=()
stage() { # stage NAME COMMAND...
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  if "$@"; then
    times+=("$(printf '%-16s %5ds' "$name" $((SECONDS - start)))")
  else
    times+=("$(printf '%-16s %5ds  FAILED' "$name" $((SECONDS - start)))")
    failed+=("$name")
  fi
}
ctest_all() { (cd build && ctest --output-on-failure -j"$(nproc)"); }

stage deps bash scripts/deps.sh test
stage build bash scripts/build.sh -DVELMORA_TESTS=ON
if [ ${#failed[@]} -eq 0 ]; then
  stage fuzz env FUZZ_SEED=1 bash scripts/fuzz.sh 30
  stage ctest ctest_all
  stage web-build bash scripts/build-web.sh
  [[ " ${failed[*]} " == *" web-build "* ]] || stage web bash scripts/test-web.sh
  stage windows-build bash scripts/build-windows.sh
  [[ " ${failed[*]} " == *" windows-build "* ]] || stage windows-wine bash scripts/test-windows.sh
  stage packages $sudo bash scripts/test-package.sh
fi

echo "=== stage times"
printf '%s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED stages: ${failed[*]}"
  exit 1
fi
echo "all stages passed"
