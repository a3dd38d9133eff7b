#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for a given time.
# Usage: fuzz.sh [seconds per target] [targets...]   (default 60 s; all four targets)
#        fuzz.sh coverage [targets...]   line coverage of the readers by the grown corpora
# The corpora grow in build-fuzz/corpus/<target>; a crash leaves its input in
# build-fuzz/findings/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ini bmp story level)

build=build-fuzz

if [ "$seconds" = coverage ]; then
  cov=build-fuzz-cov
  cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON \
    -DVELMORA_FUZZ_COVERAGE=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_ENGINE=OFF >/dev/null
  cmake --build "$cov" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}")
  rm -rf "$cov/profiles"
  mkdir -p "$cov/profiles"
  objects=()
  for t in "${targets[@]}"; do
    LLVM_PROFILE_FILE="$cov/profiles/$t.profraw" "$cov/fuzz/fuzz_$t" -runs=0 \
      "$build/corpus/$t" "$build/seeds/$t" >/dev/null 2>&1
    objects+=(-object "$cov/fuzz/fuzz_$t")
  done
  llvm-profdata merge -sparse "$cov"/profiles/*.profraw -o "$cov/fuzz.profdata"
  llvm-cov report "${objects[@]:1}" -instr-profile="$cov/fuzz.profdata" \
    content/ini.cpp content/bmp.cpp content/story.cpp content/level.cpp
  exit 0
fi
# FUZZ_NO_BUILD=1 runs targets already built (for running several at once).
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_ENGINE=OFF >/dev/null
cmake --build "$build" -j2 --target make_corpus $(printf 'fuzz_%s ' "${targets[@]}")
fi

seeds="$build/seeds"
"$build/fuzz/make_corpus" . "$seeds"
mkdir -p "$build/findings"

# FUZZ_SEED=N makes a run repeat the same sequence of inputs (the test command uses it, so
# that CI checks the same ground every time instead of exploring anew).
seed_arg=()
[ -n "${FUZZ_SEED:-}" ] && seed_arg=(-seed="$FUZZ_SEED")

status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  # Loader inputs are files of a few kilobytes, but a story may ask for 100,000 elements and
  # a small run-length picture may decode to 50 million pixels: the time limit per input is
  # generous, the memory limit is libFuzzer's default 2 GiB.
  if ! "$build/fuzz/fuzz_$t" "$corpus" "$seeds/$t" -max_total_time="$seconds" \
      -max_len=8192 -timeout=60 -print_final_stats=1 "${seed_arg[@]}" \
      -artifact_prefix="$build/findings/${t}-" 2>"$build/fuzz_$t.log"; then
    status=1
    echo "fuzz_$t found a problem; see $build/fuzz_$t.log and $build/findings/"
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' \
    "$build/fuzz_$t.log" || true
done
exit $status
