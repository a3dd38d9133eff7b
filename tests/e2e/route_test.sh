#!/usr/bin/env bash
# Plays the committed route through the shipped level on the real engine, headless, and
# checks from the engine's trace that it arrives: memories with music recalled, the
# sleepwalker's fall, the explosion, the ending's music and the quit from the final screen.
# Then plays it again and checks that the second run gives the same trace and screenshots.
# Usage: route_test.sh RUN_DIR REPLAY OUT_DIR [COMMAND...]
# COMMAND starts the game in RUN_DIR (default ./velmora): the Windows build under Wine, or an
# installed launcher. REPLAY and OUT_DIR are absolute paths.
set -euo pipefail
run_dir=$1 replay=$2 out=$3
shift 3
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(./velmora)
rm -rf "$out"
mkdir -p "$out/shots" "$out/again/shots"
cd "$run_dir"
play() { # play OUT
  VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SHOTS="$1/shots" VEXOR_TRACE="$1/trace.txt" \
    "${command[@]}"
}
play "$out"

fail=0
expect() { # expect WHAT PATTERN
  if ! grep -qE "$2" "$out/trace.txt"; then
    echo "route: no $1 in the trace ($2)"
    fail=1
  fi
}
expect "opening music" ' Media_Play Data/Sound/start\.mp3 0$'
expect "title music" ' Media_Play Data/Sound/thegame\.mp3 0$'
expect "memory music" ' Media_Play Data/Sound/memory_[a-z]+\.mp3 1$'
expect "falling hero" ' Snd_Play Data/Sound/Oo\.wav '
expect "explosion" ' Snd_Play Data/Sound/Explo\.wav '
expect "ending music" ' Media_Play Data/Sound/choses\.mp3 1$'
if grep -qE ' Snd_Play Data/Sound/death\.wav ' "$out/trace.txt"; then
  echo "route: the player died on the way"
  fail=1
fi
if [ "$(tail -n 1 "$out/trace.txt" | awk '{print $2}')" != VE_Quit ]; then
  echo "route: the game did not end with the quit from the final screen"
  fail=1
fi
for shot in intro_card1 intro_card5 level_start talk memories in_the_pool under_water he_fell \
            cave cave_pool ridge gate_notice flash final_line1 final_screen; do
  [ -s "$out/shots/$shot.png" ] || { echo "route: no screenshot $shot"; fail=1; }
done

play "$out/again"
if ! cmp -s "$out/trace.txt" "$out/again/trace.txt"; then
  echo "route: a second run gave another trace:"
  diff "$out/trace.txt" "$out/again/trace.txt" | head -n 5
  fail=1
fi
for shot in "$out"/shots/*.png; do
  if ! cmp -s "$shot" "$out/again/shots/$(basename "$shot")"; then
    echo "route: a second run gave another screenshot $(basename "$shot")"
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "route: arrived at the final screen; shots in $out/shots"
exit $fail
