#!/usr/bin/env bash
# Damaged replays and sessions, and two copies of the game, on the real engine and the shipped
# level, headless. Each case says what the player (or a bug report's reader) gets, and checks
# that nothing of the player's files changed that should not have:
#  - a replay line longer than the reader's buffer is skipped whole (its tail once quit the
#    intro), with its line number;
#  - a replay time beyond any sane limit is skipped with its line number; the run ends;
#  - `move` far off the screen is clamped as live input is;
#  - a session whose last check has a huge time, or is mangled (`100000check`), continues up
#    to its last good second, in bounded time, with the line number of the damage;
#  - a session whose last check is wrong is reported as diverging at that second and kept
#    aside whole;
#  - a second copy started while the first plays neither offers nor records a session: the
#    first one's recording is all its own.
# Usage: faults_test.sh RUN_DIR REPLAY OUT_DIR
set -euo pipefail
run_dir=$(cd "$1" && pwd) replay=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cd "$run_dir"
fail=0
problem() { echo "faults: $*"; fail=1; }

# The first 8 s of the route (the intro), recorded with its checks.
awk '/^#/ || $1 < 8000' "$replay" >"$out/intro.replay"
echo "8000 end" >>"$out/intro.replay"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/intro.replay" VEXOR_RECORD="$out/recorded.replay" \
  VEXOR_TRACE="$out/recorded.trace" ./velmora 2>"$out/recorded.err"

# 1. A line longer than the reader's buffer whose tail would be Esc at 500 ms.
{
  head -n 1 "$out/recorded.replay"
  printf '#%1198s500 down 27\n' ''
  tail -n +2 "$out/recorded.replay"
} >"$out/long.replay"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/long.replay" VEXOR_TRACE="$out/long.trace" \
  timeout 120 ./velmora 2>"$out/long.err" || problem "long line: the game failed"
grep -q 'long.replay:2: a line too long' "$out/long.err" ||
  problem "long line: not reported with its number: $(cat "$out/long.err")"
grep -q 'VE_Quit' "$out/long.trace" && problem "long line: its tail quit the intro"
cmp -s "$out/long.trace" "$out/recorded.trace" || problem "long line: the trace differs"

# 2. A time beyond any sane limit, and a move far off the screen.
{
  cat "$out/intro.replay" | grep -v ' end$'
  echo "999999999000 check 0123456789abcdef"
  echo "3000 move -2147483648 2147483647"
  echo "8000 end"
} >"$out/huge.replay"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/huge.replay" VEXOR_RECORD="$out/huge.recorded" \
  timeout 120 ./velmora 2>"$out/huge.err" || problem "huge time: the game did not end by itself"
line=$(grep -n '^999999999000' "$out/huge.replay" | cut -d: -f1)
grep -q "huge.replay:$line: not a replay event" "$out/huge.err" ||
  problem "huge time: not reported with its number: $(cat "$out/huge.err")"
grep -q '^3000 move 0 479$' "$out/huge.recorded" ||
  problem "move: not clamped to the screen: $(grep ' move ' "$out/huge.recorded" | tail -n 2)"

# A session of the intro, kept (the game did not quit): the base of the session cases.
sessions=$out/sessions
mkdir -p "$sessions"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/intro.replay" VEXOR_SESSION_DIR="$sessions" ./velmora \
  2>/dev/null
cp "$sessions/session.replay" "$out/session.base"
last=$(awk '$2 == "check" { t = $1 } END { print t }' "$out/session.base")
[ "$last" -ge 7000 ] || problem "the session holds no 7 s: $last"
echo "$((last + 500)) end" >"$out/after.replay"

# continue NAME: continues the session in $sessions with a short replay after it.
continue_session() {
  VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/after.replay" VEXOR_SESSION_DIR="$sessions" \
    VEXOR_CONTINUE=1 VEXOR_TRACE="$out/$1.trace" timeout 120 ./velmora 2>"$out/$1.err" ||
    problem "$1: the game did not end by itself"
}

# 3. Huge or mangled last checks: bounded, the damage's line named, continued to the last
# good second.
for mangled in '999999999000 check 0123456789abcdef' '100000check 0123456789abcdef'; do
  name=mangled_$(echo "$mangled" | cut -c1-6)
  { cat "$out/session.base"; echo "$mangled"; } >"$sessions/session.replay"
  line=$(wc -l <"$sessions/session.replay")
  continue_session "$name"
  grep -q "session.replay:$line: the recording is damaged" "$out/$name.err" ||
    problem "$name: the damage is not named: $(cat "$out/$name.err")"
  grep -q diverges "$out/$name.err" && problem "$name: diverged: $(cat "$out/$name.err")"
done

# 4. A wrong last check: diverges at its second, and the session is kept aside whole.
awk -v t="$last" '$1 == t && $2 == "check" { $3 = "0123456789abcdef" } { print }' \
  "$out/session.base" >"$sessions/session.replay"
cp "$sessions/session.replay" "$out/wrong.session"
rm -f "$sessions/diverged-session.replay"
continue_session wrong
grep -q "diverges at $((last / 1000 - 1)) s" "$out/wrong.err" ||
  problem "wrong last check: no divergence at its second: $(cat "$out/wrong.err")"
cmp -s "$out/wrong.session" "$sessions/diverged-session.replay" ||
  problem "wrong last check: the session was not kept aside whole"

# 5. Two copies: the second, started while the first records, records nothing of its own.
rm -f "$sessions"/*
VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SESSION_DIR="$sessions" \
  VEXOR_RECORD="$out/first.recorded" ./velmora 2>/dev/null &
first=$!
deadline=$((SECONDS + 300))
until grep -q '^5000 check ' "$sessions/session.replay" 2>/dev/null; do
  kill -0 $first 2>/dev/null || { problem "two copies: the first ended early"; break; }
  [ $SECONDS -gt $deadline ] && { problem "two copies: the first reached no 5 s"; break; }
  sleep 0.05
done
VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/intro.replay" VEXOR_SESSION_DIR="$sessions" \
  VEXOR_CONTINUE=0 ./velmora 2>"$out/second.err" || problem "two copies: the second failed"
kill -KILL $first 2>/dev/null || true
wait $first 2>/dev/null || true
grep -q 'another copy of the game' "$out/second.err" ||
  problem "two copies: the second did not say so: $(cat "$out/second.err")"
# The first's session is what the first recorded, byte for byte, up to where it was killed.
size=$(stat -c %s "$sessions/session.replay")
cmp -s -n "$size" "$sessions/session.replay" "$out/first.recorded" ||
  problem "two copies: the first one's session holds something else"
[ -e "$sessions/session.replay.new" ] && problem "two copies: the second wrote a session"

[ $fail -eq 0 ] && echo "faults: long line, huge time, move, mangled and wrong checks, two copies: as expected"
exit $fail
