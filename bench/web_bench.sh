#!/usr/bin/env bash
# Figures of the browser build (docs/benchmarks.md): the download, the time from navigation to
# the start screen from a local server, and the route replay in the page against the Linux
# build's. Needs build-web/velmora-web/ (scripts/build-web.sh) and build/ (scripts/build.sh).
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
PUPPETEER_DIR=$web_npm CHROMIUM=$(command -v chromium) node bench/web_bench.mjs "$web_url" "$runs"
