#!/usr/bin/env bash
# The robustness runs: fuzzing, random play with the sanitizers on shipped and hostile content,
# the missing-content matrix on the fake and on the real engine, and a leak check.
# Usage: robustness.sh [--fuzz-seconds N] [--seeds N] [--minutes M] [--engine-seeds N]
#   --fuzz-seconds N   per fuzz target (default 600; 0 skips fuzzing)
#   --seeds N          random-play seeds on the shipped content (default 200; hostile kinds
#                      get a fiftieth as many each, at least one)
#   --minutes M        game time per seed (default 10)
#   --engine-seeds N   random replays on the real engine, headless (default 10)
#   --part fake|engine only the fake-engine runs (random play, matrix) or only the real-engine
#                      runs (random replays, matrix, leak check); both by default
# Builds: build-fuzz/ (clang, libFuzzer), build-asan/ (address and undefined-behaviour
# sanitizers). Logs go to build-asan/robustness/. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fuzz_seconds=600 seeds=200 minutes=10 engine_seeds=10 part=all
while [ $# -gt 0 ]; do
  case $1 in
    --fuzz-seconds) fuzz_seconds=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --engine-seeds) engine_seeds=$2; shift 2 ;;
    --part) part=$2; shift 2 ;;
    *) echo "unknown argument $1"; exit 2 ;;
  esac
done
status=0
fail() { echo "FAILED: $*"; status=1; }

# 1. Fuzzing.
if [ "$fuzz_seconds" -gt 0 ]; then
  bash scripts/fuzz.sh "$fuzz_seconds" || fail "fuzzing"
fi

# 2. The sanitized build: the game, our engine and the random-play driver.
build=build-asan
cmake -S . -B "$build" -G Ninja -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target velmora velmora_data robust_play $(
  grep -q 'vexor' "$build/build.ninja" && echo vexor || true)
log=$root/$build/robustness
mkdir -p "$log"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
play=$root/$build/tests/robust_play

# 3. Random play on the fake engine: the shipped content, then every hostile kind.
if [ "$part" != engine ]; then
echo "== random play: $seeds seeds x $minutes min, shipped content"
"$play" --data Data --seeds "$seeds" --minutes "$minutes" >"$log/shipped.txt" 2>&1 ||
  fail "random play on the shipped content ($log/shipped.txt)"
tail -n 2 "$log/shipped.txt"
hostile_seeds=$(( seeds / 50 > 0 ? seeds / 50 : 1 ))
echo "== random play: $hostile_seeds seeds x $minutes min of each hostile content"
"$play" --data Data --seeds "$hostile_seeds" --minutes "$minutes" --content all \
  >"$log/hostile.txt" 2>&1 || fail "random play on hostile content ($log/hostile.txt)"
tail -n 2 "$log/hostile.txt"

# 4. The missing-content matrix on the fake engine (the game's own loaders).
echo "== missing-content matrix, fake engine"
"$play" --data Data --matrix >"$log/matrix_fake.txt" 2>&1 ||
  fail "matrix on the fake engine ($log/matrix_fake.txt)"
tail -n 1 "$log/matrix_fake.txt"
fi
[ "$part" = fake ] && exit $status

# 5-7 need our engine library.
run=$root/$build/run
if [ ! -f "$run/Data/Engine/VEXOR.so" ]; then
  echo "no engine library in $run/Data/Engine: real-engine runs skipped"
  exit $status
fi

# Runs the game headless in a run directory with a replay; true when it ran to the end
# (the replay's last shot was written) and exited cleanly.
run_replay() { # run_replay RUN_DIR REPLAY OUT_PREFIX
  local dir=$1 replay=$2 out=$3
  rm -rf "$out.shots"
  mkdir -p "$out.shots"
  if ! (cd "$dir" && VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SHOTS="$out.shots" \
        VEXOR_TRACE="$out.trace" timeout 600 ./velmora >"$out.log" 2>&1); then
    return 1
  fi
  grep -q 'VE_Quit' "$out.trace" && return 0 # Esc on the final screen ends a run early
  [ -s "$out.shots/last.png" ]
}

# 5. Random replays on the real engine.
echo "== random play on the real engine: $engine_seeds seeds x $minutes min"
for s in $(seq 1 "$engine_seeds"); do
  "$play" --replay "$log/engine_$s.replay" --first "$s" --minutes "$minutes"
  run_replay "$run" "$log/engine_$s.replay" "$log/engine_$s" ||
    fail "real engine, seed $s ($log/engine_$s.log)"
done

# 6. The missing-content matrix on the real engine: each file removed, then garbage; the
# intro waited out, then a minute of random play.
echo "== missing-content matrix, real engine"
"$play" --replay "$log/matrix.replay" --first 1 --minutes 1
scratch=$log/matrix_run
(cd "$run" && "$play" --files) >"$log/files.txt"
while read -r file; do
  [ -e "$run/$file" ] || continue
  for mode in removed garbage; do
    rm -rf "$scratch"
    mkdir -p "$scratch"
    cp "$run/velmora" "$scratch/"
    cp -r "$run/Data" "$scratch/Data"
    if [ $mode = removed ]; then
      rm -f "$scratch/$file"
    else
      head -c 4096 /dev/urandom >"$scratch/$file"
    fi
    name=$(echo "$file" | tr '/' '_')_$mode
    if run_replay "$scratch" "$log/matrix.replay" "$log/m_$name"; then
      echo "matrix $file $mode: ok"
    else
      fail "real-engine matrix: $file $mode ($log/m_$name.log)"
    fi
  done
done <"$log/files.txt"

# 7. Leaks: the route from the first card to the final screen under LeakSanitizer.
echo "== leak check: the route to the final screen"
if run_replay "$run" "$root/tests/e2e/route.replay" "$log/leaks" &&
   ! grep -q 'LeakSanitizer' "$log/leaks.log"; then
  echo "no leaks reported"
else
  fail "leak check ($log/leaks.log)"
fi
# 8. Damaged replays and sessions, and two copies at once, under the sanitizers.
echo "== damaged replays and sessions, two copies"
if bash tests/e2e/faults_test.sh "$run" "$root/tests/e2e/route.replay" "$log/faults" \
     >"$log/faults.txt" 2>&1; then
  tail -n 1 "$log/faults.txt"
else
  fail "damaged files ($log/faults.txt)"
fi
exit $status
