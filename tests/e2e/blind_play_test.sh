#!/usr/bin/env bash
# Replays the first play of a player who did not know the game (recorded live in a window,
# from the first start to the final screen) on the real engine, headless, and checks
# from the engine's trace that it still arrives: the opening music, the ending's music, and
# the quit from the final screen as the last call after it. Then replays the same recording
# cut a second before the ending's music and cut before the quit's key, and checks that the
# same check tells that neither arrived.
# Usage: blind_play_test.sh RUN_DIR REPLAY OUT_DIR. REPLAY and OUT_DIR are absolute paths.
set -euo pipefail
run_dir=$1 replay=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cd "$run_dir"

play() { # play REPLAY OUT
  mkdir -p "$2/shots"
  : >"$2/trace.txt"
  VEXOR_HEADLESS=1 VEXOR_REPLAY="$1" VEXOR_SHOTS="$2/shots" VEXOR_TRACE="$2/trace.txt" \
    ./velmora 2>"$2/stderr.txt" || echo "exit status $?" >>"$2/stderr.txt"
}

ending=' Media_Play Data/Sound/choses\.mp3 1$'
# Prints why the run in OUT did not arrive at the final screen; nothing when it did.
why_not() { # why_not OUT
  local trace=$1/trace.txt at
  grep -h 'exit status' "$1/stderr.txt" || true
  grep -qE ' Media_Play Data/Sound/start\.mp3 0$' "$trace" || echo "no opening music"
  at=$(grep -nE "$ending" "$trace" | tail -n 1 | cut -d: -f1)
  if [ -z "$at" ]; then
    echo "no ending music"
  elif [ "$(tail -n 1 "$trace" | awk '{print $2}')" != VE_Quit ] ||
    [ "$(wc -l <"$trace")" -le "$at" ]; then
    echo "the game did not end with the quit from the final screen"
  fi
}

fail=0
play "$replay" "$out/full"
# The recording checks every second it played: a change of the game, the engine or the
# content that alters the run shows here first, even where the play still arrives.
grep -h 'the replay diverges\|other content' "$out/full/stderr.txt" || true
reason=$(why_not "$out/full")
if [ -n "$reason" ]; then
  echo "blind play: did not arrive at the final screen:"
  echo "$reason"
  fail=1
fi
if [ ! -s "$out/full/shots/final_screen.png" ]; then
  echo "blind play: no screenshot of the final screen"
  fail=1
fi

# Cut copies of the same recording must not pass: one a second before the ending's music,
# one just before the key that quit from the final screen.
ending_ms=$(grep -E "$ending" "$out/full/trace.txt" | tail -n 1 | awk '{print $1}')
quit_ms=$(awk '!/^#/ && $2 == "down" { t = $1 } END { print t }' "$replay")
if [ -n "$ending_ms" ] && [ -n "$quit_ms" ]; then
  for cut in "before_ending $((ending_ms - 1000))" "before_quit $quit_ms"; do
    read -r name at <<<"$cut"
    awk -v cut="$at" '/^#/ || $1 < cut' "$replay" >"$out/$name.replay"
    play "$out/$name.replay" "$out/$name"
    if [ -z "$(why_not "$out/$name")" ]; then
      echo "blind play: the recording cut $name (at $at ms) passed as arrived"
      fail=1
    fi
  done
fi
[ $fail -eq 0 ] && echo "blind play: arrived at the final screen; shots in $out/full/shots"
exit $fail
