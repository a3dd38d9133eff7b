#!/usr/bin/env bash
# Runs the game with a replay on a Data directory that holds nothing but the engine library,
# headless, and checks that it reaches play and ends cleanly at the end of the replay. With
# nothing to draw the intro is black; play draws the player's figure, so its picture differs,
# and the memory screen (E) and the way back (Esc) show the game answering its keys.
# Usage: no_content_test.sh RUN_DIR REPLAY OUT_DIR [COMMAND...]   (COMMAND as in route_test.sh)
set -euo pipefail
run_dir=$1 replay=$2 out=$3
shift 3
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(./velmora)
rm -rf "$out"
mkdir -p "$out/shots"
cd "$run_dir"
status=0
VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SHOTS="$out/shots" VEXOR_TRACE="$out/trace.txt" \
  "${command[@]}" || status=$?

fail=0
[ $status -eq 0 ] || { echo "no content: the game exited with status $status"; fail=1; }
if grep -q ' VE_Quit' "$out/trace.txt" 2>/dev/null; then
  echo "no content: the game quit before the replay's end"
  fail=1
fi
shots=$out/shots
for shot in intro play_start memories back_in_play; do
  [ -s "$shots/$shot.png" ] || { echo "no content: no screenshot $shot"; fail=1; }
done
if [ $fail -eq 0 ]; then
  cmp -s "$shots/intro.png" "$shots/play_start.png" &&
    { echo "no content: play looks like the intro: play was not reached"; fail=1; }
  cmp -s "$shots/play_start.png" "$shots/memories.png" &&
    { echo "no content: E did not open the memory screen"; fail=1; }
  cmp -s "$shots/play_start.png" "$shots/back_in_play.png" ||
    { echo "no content: Esc did not return to play"; fail=1; }
fi
[ $fail -eq 0 ] && echo "no content: reached play, opened and left the memory screen, ended cleanly; shots in $out/shots"
exit $fail
