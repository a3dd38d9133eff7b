# Sourced by scripts/test-web.sh and bench/web_bench.sh: installs the headless browser and its
# driver, and serves a folder on the loopback.
#   web_install        Debian's chromium and nodejs; puppeteer-core from npm into $web_npm, a
#                      cache folder outside the work tree (never into the tree)
#   web_serve DIR      serves DIR on a free loopback port until the sourcing script ends; sets
#                      $web_url
web_puppeteer_version=24.40.0
web_npm=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}/npm

web_install() {
  bash scripts/install-missing.sh --no-install-recommends chromium nodejs || return 1
  local have=""
  [ -f "$web_npm/node_modules/puppeteer-core/package.json" ] &&
    have=$(node -p "require('$web_npm/node_modules/puppeteer-core/package.json').version")
  [ "$have" = "$web_puppeteer_version" ] && return 0
  mkdir -p "$web_npm"
  # The browser is Debian's: the driver downloads none.
  (cd "$web_npm" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-save --no-package-lock \
    --no-audit --no-fund --loglevel=error "puppeteer-core@$web_puppeteer_version")
}

web_serve() {
  local dir=$1 port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir" >"$dir.server.log" 2>&1 &
  web_server=$!
  trap 'kill $web_server 2>/dev/null || true' EXIT
  web_url=http://127.0.0.1:$port
  for _ in $(seq 50); do
    python3 -c "import urllib.request as u; u.urlopen(\"$web_url/index.html\", timeout=1)" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "web: the server on $web_url did not answer" >&2
  return 1
}
