#!/usr/bin/env bash
# Replay speed on the real engine and the shipped content, headless:
#  - the route with drawing: its virtual time against the wall-clock and CPU time of the run;
#  - continuing a recorded random session of 15 minutes: the catch-up (muted, not drawn) of
#    the whole recording, timed to the end of the run, which ends right after it.
# Usage: replay_bench.sh RUN_DIR ROUTE_REPLAY [MINUTES]   (figures in docs/benchmarks.md)
set -euo pipefail
run_dir=$(cd "$1" && pwd) route=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") minutes=${3:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$run_dir"

# Seconds of wall clock and of CPU (user + system) of one command, into $wall and $cpu.
timed() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/env time -f '%U %S' -o "$work/time" "$@"
  end=$(date +%s.%N)
  wall=$(echo "$end - $start" | bc -l)
  cpu=$(awk '{ print $1 + $2 }' "$work/time")
}

# The route with drawing.
route_ms=$(awk '$2 == "end" { print $1 }' "$route")
timed env VEXOR_HEADLESS=1 VEXOR_REPLAY="$route" ./velmora
printf 'route with drawing: %.1f s of play in %.2f s (%.1fx real time), CPU %.2f s (%.1fx)\n' \
  "$(echo "$route_ms / 1000" | bc -l)" "$wall" "$(echo "$route_ms / 1000 / $wall" | bc -l)" \
  "$cpu" "$(echo "$route_ms / 1000 / $cpu" | bc -l)"

# A random session: after the intro, every 100 to 1000 ms one of the walking, jumping, diving,
# talking, memory, rewind, question and Esc keys goes down or up.
session_ms=$((minutes * 60000))
awk -v end="$session_ms" 'BEGIN {
  srand(12); split("37 39 38 40 65 68 87 83 84 69 82 49 50 27", keys, " ")
  print "0 move 320 240"
  for (t = 32000; t < end; t += 100 + int(rand() * 900)) {
    k = keys[1 + int(rand() * 14)]
    print t, (held[k] ? "up" : "down"), k
    held[k] = !held[k]
  }
  print end, "end"
}' >"$work/random.replay"
# Recorded once (the recording is of the current format, with its checks), ...
VEXOR_HEADLESS=1 VEXOR_REPLAY="$work/random.replay" VEXOR_RECORD="$work/session.replay" \
  ./velmora 2>/dev/null
# ... then continued as a killed session would be; the run ends one step after the catch-up.
mkdir -p "$work/sessions"
cp "$work/session.replay" "$work/sessions/session.replay"
good=$(awk '$2 == "check" { t = $1 } END { print t }' "$work/session.replay")
echo "$((good + 1)) end" >"$work/after.replay"
timed env VEXOR_HEADLESS=1 VEXOR_SESSION_DIR="$work/sessions" VEXOR_CONTINUE=1 \
  VEXOR_REPLAY="$work/after.replay" VEXOR_TRACE="$work/trace.txt" ./velmora
printf 'catching up %d min of a random session: %.2f s (%.0fx real time), CPU %.2f s (%.0fx)\n' \
  "$minutes" "$wall" "$(echo "$good / 1000 / $wall" | bc -l)" "$cpu" \
  "$(echo "$good / 1000 / $cpu" | bc -l)"
echo "  ($(grep -c . "$work/trace.txt") sound and music calls in the catch-up)"
