#!/usr/bin/env bash
# Installs the Debian packages Velmora needs that are missing. Usage: deps.sh [play|test|content]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev)
if [ "${1:-play}" = test ]; then
  # clang and its runtime libraries build the fuzz targets (libFuzzer) that the tests run;
  # pgrep (procps) finds the processes a test must kill; the live tests run the game in a
  # real window under Xvfb and type into it with xdotool.
  packages+=(libgtest-dev clang libclang-rt-14-dev procps xvfb xdotool)
elif [ "${1:-play}" = content ]; then
  # What tools/make_content.sh rebuilds Data/ from: FreeType and the fonts it renders, the
  # General MIDI sound font and the tools that play the music into MP3.
  packages+=(libfreetype-dev xfonts-base fonts-dejavu-core fluidsynth fluid-soundfont-gm sox lame)
fi
exec bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
