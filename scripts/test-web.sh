#!/usr/bin/env bash
# Tests the browser build (build-web/velmora-web/, from scripts/build-web.sh) in Debian's
# Chromium, headless: serves it on the loopback, takes screenshots of the page (in
# build-web/test/), plays the route replay in the page and compares its trace with the Linux
# build's (build/, from scripts/build.sh) line for line.
#
# Installs what it needs: Debian's chromium, and puppeteer-core from npm into a cache folder
# outside the work tree (${VELMORA_WEB_CACHE:-~/.cache/velmora-web}/npm), never into the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
page=$root/build-web/velmora-web
out=$root/build-web/test
puppeteer_version=24.40.0

die() { echo "test-web: $*" >&2; exit 1; }
[ -f "$page/index.html" ] || die "no browser build in $page; run scripts/build-web.sh"
[ -x "$root/build/run/velmora" ] || die "no Linux build in build/; run scripts/build.sh"

# 1. The browser and the driver.
bash scripts/install-missing.sh --no-install-recommends chromium nodejs
cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}/npm
if [ ! -f "$cache/node_modules/puppeteer-core/package.json" ] ||
  [ "$(node -p "require('$cache/node_modules/puppeteer-core/package.json').version")" != \
    "$puppeteer_version" ]; then
  mkdir -p "$cache"
  # The browser is Debian's: the driver downloads none.
  (cd "$cache" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-save --no-package-lock --no-audit \
    --no-fund --loglevel=error "puppeteer-core@$puppeteer_version") ||
    die "installing puppeteer-core failed"
fi

# 2. The Linux build's trace of the route.
rm -rf "$out"
mkdir -p "$out/serve"
replay=$root/tests/e2e/route.replay
(cd "$root/build/run" && VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_TRACE="$out/linux-trace.txt" \
  ./velmora) || die "the Linux build did not play the route"

# 3. The page and the replay beside it, served on the loopback by a server of this script's.
cp -r "$page"/. "$out/serve/"
cp "$replay" "$out/serve/route.replay"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/serve" >"$out/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/index.html" && break
  sleep 0.1
done

# 4. The page in Chromium.
PUPPETEER_DIR=$cache CHROMIUM=$(command -v chromium) \
  node tests/e2e/web_test.mjs "http://127.0.0.1:$port" "$out" "$out/linux-trace.txt"
