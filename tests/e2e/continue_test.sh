#!/usr/bin/env bash
# Continue where the player left off, on the real engine and the shipped level, headless:
#  1. plays the route uninterrupted;
#  2. plays it again keeping the session's recording, and kills the game (SIGKILL) mid-level;
#  3. kills the continuation at moments from 0.05 s to 2 s after its start (loading, the
#     catch-up, playing on): the session on disk is the killed one byte for byte, or holds its
#     seconds and more;
#  4. starts again, continues the killed session and plays the rest of the route (only the
#     route's input after that point is given): from the second it continued at, the trace and
#     the screenshots must be those of the whole run;
#  5. a recording cut in the middle of a line continues up to its last good second;
#  6. garbage in the recording gives a new game and a line on standard error, not a crash.
# Usage: continue_test.sh RUN_DIR REPLAY OUT_DIR [COMMAND...]
# COMMAND starts the game in RUN_DIR (default ./velmora): the Windows build under Wine. REPLAY
# and OUT_DIR are absolute paths.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"
run_dir=$1 replay=$2 out=$3
shift 3
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(./velmora)
rm -rf "$out"
mkdir -p "$out"
cd "$run_dir"
fail=0

play() { # play NAME REPLAY [VAR=VALUE...]: a replay with trace and shots into $out/NAME
  local name=$1 input=$2
  shift 2
  mkdir -p "$out/$name/shots"
  env VEXOR_HEADLESS=1 VEXOR_REPLAY="$input" VEXOR_SHOTS="$out/$name/shots" \
    VEXOR_TRACE="$out/$name/trace.txt" "$@" "${command[@]}" 2>"$out/$name/stderr.txt"
}


# The route's input from ms $1 on, into $2: what a continued session still needs.
rest_of_route() { awk -v from="$1" '/^#/ || $1 >= from' "$replay" >"$2"; }

# The trace from ms $2 on.
trace_from() { awk -v from="$2" '$1 >= from' "$1"; }

# Checks that run NAME continued at second $2 onwards exactly as the whole run.
same_from() { # same_from NAME MS
  local name=$1 ms=$2
  if ! diff <(trace_from "$out/whole/trace.txt" "$ms") <(trace_from "$out/$name/trace.txt" "$ms") \
       >"$out/$name/trace.diff"; then
    echo "continue: $name: the trace from $ms ms differs from the whole run's:"
    head -n 5 "$out/$name/trace.diff"
    fail=1
  fi
  for shot in final_line1 final_screen; do
    if ! cmp -s "$out/whole/shots/$shot.png" "$out/$name/shots/$shot.png"; then
      echo "continue: $name: the screenshot $shot differs from the whole run's"
      fail=1
    fi
  done
}

# 1. The whole route.
play whole "$replay"

# 2. The route again, recording the session, killed once the session holds 50 s.
sessions="$out/sessions"
mkdir -p "$sessions" "$out/killed/shots"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SESSION_DIR="$sessions" "${command[@]}" \
  2>"$out/killed/stderr.txt" &
kill_when_session_holds $! "$sessions/session.replay" 50000 continue
cp "$sessions/session.replay" "$out/killed.replay"
# The recording is the same bytes on every system: lines end in LF alone.
if grep -q $'\r' "$out/killed.replay"; then
  echo "continue: the session's recording has CR LF line ends"
  fail=1
fi
last=$(awk '$2 == "check" { t = $1 } END { print t }' "$out/killed.replay")

# 3. Kills during the continuation, at moments from 0.05 s after its start (loading, the
# catch-up, which takes a fraction of a second) to 2 s (playing on after it). After each the
# session on disk is either the killed one, byte for byte (killed before the catch-up ended),
# or one that holds the same seconds and more (after it): either continues to the same place.
rest_of_route "$last" "$out/rest.replay"
awk -v to=$((last + 20000)) '/^#/ || $1 < to' "$out/rest.replay" >"$out/rest_part.replay"
echo "$((last + 20000)) end" >>"$out/rest_part.replay"
checks_of() { grep ' check ' "$1" || true; }
before=0 after=0
for delay in 0.05 0.1 0.15 0.2 0.25 0.3 0.4 0.5 0.7 1 1.5 2; do
  cp "$out/killed.replay" "$sessions/session.replay"
  VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/rest_part.replay" VEXOR_SESSION_DIR="$sessions" \
    VEXOR_CONTINUE=1 "${command[@]}" 2>"$out/kill_$delay.err" &
  pid=$!
  sleep "$delay"
  kill_tree -KILL $pid
  wait $pid 2>/dev/null || true
  if cmp -s "$sessions/session.replay" "$out/killed.replay"; then
    before=$((before + 1))
  elif cmp -s <(checks_of "$out/killed.replay") \
              <(checks_of "$sessions/session.replay" | head -n "$(checks_of "$out/killed.replay" | wc -l)"); then
    after=$((after + 1))
  else
    echo "continue: killed $delay s into the continuation, the session lost seconds:"
    tail -n 2 "$sessions/session.replay" 2>&1
    fail=1
  fi
done
echo "continue: killed 12 times: $before before the catch-up ended, $after after"
cp "$out/killed.replay" "$sessions/session.replay"

# 4. Continue it, then play the rest of the route.
play continued "$out/rest.replay" VEXOR_SESSION_DIR="$sessions" VEXOR_CONTINUE=1
same_from continued "$last"
if [ -e "$sessions/session.replay" ]; then
  echo "continue: after the game's own quit the session is still offered"
  fail=1
fi

# 5. The killed recording cut in the middle of a line after 30 s: continues from 30 s.
cut_at=$(grep -n '^31000 check ' "$out/killed.replay" | cut -d: -f1)
{ head -n $((cut_at - 1)) "$out/killed.replay"; printf '31012 dow'; } >"$sessions/session.replay"
rest_of_route 30000 "$out/rest30.replay"
play truncated "$out/rest30.replay" VEXOR_SESSION_DIR="$sessions" VEXOR_CONTINUE=1
same_from truncated 30000
if grep -q 'diverges' "$out/truncated/stderr.txt"; then
  echo "continue: truncated: the continued session diverged:"
  cat "$out/truncated/stderr.txt"
  fail=1
fi

# 6. Garbage: a new game, said on standard error; the whole route then plays as usual.
head -c 4096 /dev/urandom >"$sessions/session.replay"
play garbage "$replay" VEXOR_SESSION_DIR="$sessions" VEXOR_CONTINUE=1
if ! grep -q 'a new game' "$out/garbage/stderr.txt"; then
  echo "continue: garbage: no line on standard error"
  fail=1
fi
same_from garbage 0

[ $fail -eq 0 ] && echo "continue: continued at $last ms, cut at 30000 ms and garbage: as the whole run"
exit $fail
