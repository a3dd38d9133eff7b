#!/usr/bin/env bash
# Starts the Windows build under Wine on a virtual X display from a folder without
# Data\Engine\VEXOR.dll and checks what the player gets: the message box captioned "Error"
# (found on the display, its picture kept), the message on standard error, and, once the box
# is dismissed with Enter, exit status 1.
# Usage: missing_engine.sh GAME_DIR OUT_DIR   (WINEPREFIX as set by the caller)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The part that runs on the virtual display: this script again, started by xvfb-run.
on_display() {
  local game_dir=$1 out=$2
  cd "$game_dir"
  timeout --kill-after=5 120 bash "$here/../../scripts/wine-run.sh" velmora.exe \
    >"$out/stdout.txt" 2>"$out/stderr.txt" &
  local pid=$! id="" i
  for i in $(seq 1 240); do
    id=$(xdotool search --name '^Error$' 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$id" ]; then
    echo "missing engine: no window captioned Error appeared"
    wait "$pid" || true
    return 1
  fi
  sleep 1 # let the box draw before its picture is taken
  xwd -root -silent >"$out/message.xwd"
  xdotool key --clearmodifiers Return
  local status=0
  wait "$pid" || status=$?
  echo "$status" >"$out/status.txt"
}
if [ "${1:-}" = --on-display ]; then
  on_display "$2" "$3"
  exit
fi

game_dir=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
[ ! -e "$game_dir/Data/Engine/VEXOR.dll" ] || { echo "missing engine: $game_dir has the engine"; exit 1; }
xvfb-run -a -s '-screen 0 800x600x24' bash "$0" --on-display "$game_dir" "$out"

fail=0
status=$(cat "$out/status.txt" 2>/dev/null || echo none)
[ "$status" = 1 ] || { echo "missing engine: exit status $status, not 1"; fail=1; }
grep -qx 'Error: Error while loading VEXOR Engine' <(tr -d '\r' <"$out/stderr.txt") ||
  { echo "missing engine: the message is not on standard error"; fail=1; }
[ $fail -eq 0 ] && echo "missing engine: message box shown, status 1 (picture: $out/message.xwd)"
exit $fail
