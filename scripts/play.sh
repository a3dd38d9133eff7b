#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it with the content we ship.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${VEXOR_HEADLESS:-}" ]; then
  echo "Velmora needs a display to play on: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  exit 1
fi
bash scripts/deps.sh play
bash scripts/build.sh -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cd build/run
exec ./velmora
