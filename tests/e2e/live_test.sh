#!/usr/bin/env bash
# A live first start in a window under Xvfb, as a player makes it, killed and continued:
#  1. the first-start notice is shown before anything of the game runs (its trace is empty),
#     its language changed from the one the system prefers (Right), and answered: the choice
#     is saved, and the session is recorded in it;
#  2. the menu opened and closed with a burst of Esc (the intro, which quits on Esc, goes on),
#     F12, Right held; the game is killed;
#  3. the recording replays headless to the live trace from its first line (the splash's
#     music included), without a divergence;
#  4. the next start, its settings file replaced by one an older version wrote (no language in
#     it), shows the notice again (answered as it comes: the other language, saved beside the
#     older file's setting), then offers to continue (Enter takes it): the continued run's
#     trace up to the second it went on from is the killed run's, it goes on in the language it
#     was recorded in, and Right, let go meanwhile, is let go after the catch-up; Esc on the
#     intro then ends the session for good;
#  5. the next start is a new game, in the language chosen at the second notice, its pointer
#     the system's from the start (the first start's, never over the window, stood away from
#     the corner and the middle).
# Usage: live_test.sh RUN_DIR OUT_DIR   (needs Xvfb and xdotool; says so and passes without)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"
run_dir=$(cd "$1" && pwd) out=$2
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "live: no $tool, skipped"; exit 0; }
done
rm -rf "$out"
mkdir -p "$out/home"
out=$(cd "$out" && pwd)
fail=0
problem() { echo "live: $*"; fail=1; }

# A display of our own.
xvfb= game=
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null || true
  x_release
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb "$out/display" || { echo "live: no X server"; exit 1; }
export DISPLAY=$display XDG_DATA_HOME=$out/home SDL_AUDIODRIVER=dummy
cd "$run_dir"
session=$out/home/Velmora/session.replay

# Waits for the game's window (30 s, however loaded the machine is); prints its id.
window() {
  local w
  for _ in $(seq 1 600); do
    w=$(xdotool search --name Velmora 2>/dev/null | head -n 1) && [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.05
  done
  problem "no window"
  echo 0
}
keys() { xdotool key --delay 40 --window "$w" "$@"; }

# 1-2. The first start; the system's pointer is moved away from the window before the notice
# is answered (not sooner: the X server puts it back in the middle while it has no client).
x_hold || problem "the X server has gone"
VEXOR_TRACE="$out/live.trace" VEXOR_RECORD="$out/live.replay" ./velmora 2>"$out/live.err" &
game=$!
w=$(window)
x_release
xdotool mousemove 0 0
sleep 1
[ -s "$out/live.trace" ] && problem "the game ran before the notice was answered: $(cat "$out/live.trace")"
import -window root "$out/notice.png" 2>/dev/null || true
keys Right
sleep 0.3
import -window root "$out/notice_other.png" 2>/dev/null || true
keys space
sleep 1
keys F1
sleep 0.5
keys Escape Escape Escape
sleep 0.8
keys F12
sleep 0.5
xdotool keydown --window "$w" Right
for _ in $(seq 1 400); do
  grep -q '^6000 check ' "$session" 2>/dev/null && break
  sleep 0.05
done
kill -KILL $game 2>/dev/null || true
wait $game 2>/dev/null || true
game=
xdotool keyup --window "$w" Right 2>/dev/null || true
grep -q 'VE_Quit' "$out/live.trace" && problem "the burst of Esc that closed the menu quit the intro"
head -n 1 "$out/live.trace" | grep -q 'Media_Play Data/Sound/start.mp3' ||
  problem "the splash's music does not open the trace: $(head -n 1 "$out/live.trace")"
cp "$session" "$out/killed.session"
last=$(awk '$2 == "check" { t = $1 } END { print t }' "$out/killed.session")
settings=$out/home/Velmora/settings.ini
chosen=$(awk '$1 == "language" { print $3 }' "$settings")
recorded=$(awk '$1 == "#!language" { print $2; exit }' "$out/killed.session")
[ -n "$chosen" ] || problem "the language chosen at the notice was not saved: $(cat "$settings")"
[ "$recorded" = "$chosen" ] || problem "the session was recorded in '$recorded', not in '$chosen'"
grep -q ' down 39$' "$out/killed.session" || problem "Right never reached the game"
# The pointer, never over the window, is the game's from the start, away from the corner (where
# the memory screen would scroll) and from the texts in the middle.
grep -q '^0 move 480 360$' "$out/killed.session" ||
  problem "the game's pointer did not start at (480, 360): $(grep -m 1 ' move ' "$out/killed.session")"

# 3. The recording replayed headless: the live trace from its first line.
env -u DISPLAY VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/live.replay" VEXOR_TRACE="$out/replayed.trace" \
  ./velmora 2>"$out/replayed.err"
grep -q diverges "$out/replayed.err" && problem "the recording diverges: $(cat "$out/replayed.err")"
upto() { awk -v t="$2" '$1 < t' "$1"; }
diff <(upto "$out/live.trace" "$last") <(upto "$out/replayed.trace" "$last") >"$out/replayed.diff" ||
  problem "the replayed trace differs from the live one: $(head -n 4 "$out/replayed.diff")"

# 4. Continued with a settings file an older version wrote (no language chosen in it): the
# notice again, then the offer (Enter continues), then Esc on the intro after the catch-up.
printf '[sound]\neffects = 50\n' >"$out/home/Velmora/settings.ini"
x_hold || problem "the X server has gone"
VEXOR_TRACE="$out/continued.trace" ./velmora 2>"$out/continued.err" &
game=$!
w=$(window)
x_release
sleep 1
import -window root "$out/notice2.png" 2>/dev/null || true
keys space
sleep 0.7
[ -s "$out/continued.trace" ] && problem "the game ran before the offer was answered"
import -window root "$out/offer.png" 2>/dev/null || true
keys Return
for _ in $(seq 1 200); do
  [ -e "$out/home/Velmora/session.replay.new" ] || break
  sleep 0.05
done
sleep 1
keys Escape
for _ in $(seq 1 100); do
  kill -0 $game 2>/dev/null || break
  sleep 0.05
done
kill -KILL $game 2>/dev/null || true
wait $game 2>/dev/null || true
game=
grep -q diverges "$out/continued.err" && problem "the continued session diverges: $(cat "$out/continued.err")"
diff <(upto "$out/live.trace" "$last") <(upto "$out/continued.trace" "$last") >"$out/continued.diff" ||
  problem "the continued trace differs: $(head -n 4 "$out/continued.diff")"
grep -q 'VE_Quit' "$out/continued.trace" || problem "Esc on the intro did not end the continued game"
ended=$out/home/Velmora/last-session.replay
again=$(awk '$1 == "language" { print $3 }' "$settings")
[ -n "$again" ] && [ "$again" != "$chosen" ] ||
  problem "the second notice did not choose the other language: '$again' after '$chosen'"
[ "$(awk '$1 == "#!language" { print $2; exit }' "$ended")" = "$recorded" ] ||
  problem "the continued session did not go on in '$recorded': $(grep -m 1 '^#!language' "$ended")"
grep -q "^$last up 39$" "$ended" 2>/dev/null ||
  problem "Right, held at the kill, was not let go after the catch-up: $(grep ' 39$' "$ended" | tail -n 3)"
[ -e "$session" ] && problem "after the game's own quit the session is still offered"
grep -q '^effects = 50$' "$settings" || problem "the older file's setting was lost: $(cat "$settings")"

# 5. A new game: no notice, no offer; it is recorded in the language chosen since. The system's
# pointer stands a little off the middle of the X server's screen, where the window opens (one
# xdotool holds it there: with no client left the server would put it back): over the window,
# it is the game's pointer from the start.
x_hold || problem "the X server has gone"
xdotool mousemove 740 562 sleep 30 &
holder=$!
sleep 0.3
VEXOR_TRACE="$out/new.trace" ./velmora 2>"$out/new.err" &
game=$!
w=$(window)
x_release
eval "$(xdotool getmouselocation --shell)" # X, Y
pointer=$(xdotool getwindowgeometry --shell "$w" | awk -F= -v px="$X" -v py="$Y" '
  { v[$1] = $2 }
  END {
    x = px - v["X"]; y = py - v["Y"]
    if (x < 0 || y < 0 || x >= v["WIDTH"] || y >= v["HEIGHT"]) print "480 360"
    else print int(x * 640 / v["WIDTH"]) " " int(y * 480 / v["HEIGHT"])
  }')
for _ in $(seq 1 200); do
  grep -q '^1000 check ' "$session" 2>/dev/null && break
  sleep 0.05
done
kill -KILL $game 2>/dev/null || true
wait $game 2>/dev/null || true
game=
[ "$(awk '$1 == "#!language" { print $2; exit }' "$session")" = "$again" ] ||
  problem "the new game is not in '$again': $(grep -m 1 '^#!language' "$session")"
kill "$holder" 2>/dev/null || true
grep -q "^0 move $pointer$" "$session" ||
  problem "the new game's pointer did not start at the system's ($pointer): $(grep -m 1 ' move ' "$session")"

[ $fail -eq 0 ] && echo "live: notice first ($chosen chosen), menu and F12, killed at $last ms, replayed and continued in $recorded: the same trace; the next new game in $again"
exit $fail
