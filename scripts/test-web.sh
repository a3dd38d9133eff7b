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

die() { echo "test-web: $*" >&2; exit 1; }
[ -f "$page/index.html" ] || die "no browser build in $page; run scripts/build-web.sh"
[ -x "$root/build/run/velmora" ] || die "no Linux build in build/; run scripts/build.sh"

# 1. The browser and the driver.
. scripts/web-common.sh
web_install || die "installing the browser or its driver failed"

# 2. The Linux build's trace of the route.
rm -rf "$out"
mkdir -p "$out/serve"
replay=$root/tests/e2e/route.replay
(cd "$root/build/run" && VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_TRACE="$out/linux-trace.txt" \
  ./velmora) || die "the Linux build did not play the route"

# 3. The page, the replay and a page that frames it beside it, served on the loopback by a server of this script's.
cp -r "$page"/. "$out/serve/"
cp "$replay" "$out/serve/route.replay"
cp "$root/tests/e2e/web_framed.html" "$out/serve/framed.html"
web_serve "$out/serve" || die "no server"

# 4. The page in Chromium.
PUPPETEER_DIR=$web_npm CHROMIUM=$(command -v chromium) \
  node tests/e2e/web_test.mjs "$web_url" "$out" "$out/linux-trace.txt"
