#!/usr/bin/env bash
# Figures of the browser build (docs/benchmarks.md): the download, the time from navigation to
# the start screen and to the game's first picture from a local server, the route replay in the
# page against the Linux build's, and the CPU of live play in the page against the Linux build's
# in a window of its own X server. Needs build-web/velmora-web/ (scripts/build-web.sh) and build/ (scripts/build.sh).
# Usage: bench/web_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-5}
out=$root/build-web/bench
. scripts/web-common.sh
web_install
rm -rf "$out"
mkdir -p "$out/serve"
cp -r "$root/build-web/velmora-web"/. "$out/serve/"
cp "$root/tests/e2e/route.replay" "$out/serve/"
web_serve "$out/serve"

# The same route on the Linux build, headless, as fast as it goes.
times=()
for _ in $(seq "$(( runs < 3 ? runs : 3 ))"); do
  start=$(date +%s%N)
  (cd "$root/build/run" && VEXOR_HEADLESS=1 VEXOR_REPLAY="$root/tests/e2e/route.replay" ./velmora)
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
echo "route replay on Linux: median $(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (${#times[@]} + 1) / 2 ))p") ms (${times[*]})"
PUPPETEER_DIR=$web_npm CHROMIUM=$(command -v chromium) \
  node bench/web_bench.mjs "$web_url" "$runs" "$out/page-cpu.txt"

# Live play on the Linux build in a window of an X server of its own, measured as the page's is:
# a first start, the notice answered, then the CPU over 10 s of the intro from 3 s into it and
# over 10 s of play standing at the level's start from 32 s; the game's and the X server's.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "live play on Linux: no Xvfb or xdotool, not measured"
  exit 0
}
. tests/e2e/session_lib.sh
game=
trap 'x_release; kill $web_server $xvfb $game 2>/dev/null || true' EXIT
start_xvfb "$out/display" || { echo "live play on Linux: no X server"; exit 1; }
export DISPLAY=$display
mkdir -p "$out/home"
x_hold
(cd "$root/build/run" && XDG_DATA_HOME=$out/home SDL_AUDIODRIVER=dummy exec ./velmora) &
game=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --name Velmora 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.05
done
x_release
sleep 1
xdotool key --window "$window" space
t0=$(date +%s%N)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
over() { # over FROM_MS: CPU ms per s of the game and of the X server over the 10 s from FROM_MS
  sleep "$(awk -v t="$1" -v n="$(( ($(date +%s%N) - t0) / 1000000 ))" 'BEGIN { print (t - n) / 1000 }')"
  local g0 x0 w0 g1 x1 w1
  g0=$(ticks $game) x0=$(ticks $xvfb) w0=$(date +%s%N)
  sleep 10
  g1=$(ticks $game) x1=$(ticks $xvfb) w1=$(date +%s%N)
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "game %.0f ms/s, X server %.0f ms/s", g * 1e12 / hz / w, x * 1e12 / hz / w }'
}
intro=$(over 3000)
play=$(over 32000)
kill $game 2>/dev/null || true
wait $game 2>/dev/null || true
game=
echo "live play on Linux: intro $intro; play $play"
echo "live play in the page: $(paste -sd ';' "$out/page-cpu.txt")"
