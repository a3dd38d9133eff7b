#!/usr/bin/env bash
# Rebuilds every file under Data/ from the generators in tools/ and Debian's packages: the
# fonts, the sound font and the music tools, which it installs when they are missing
# (scripts/deps.sh content). Everything but the music comes out byte for byte as shipped; the
# music's MP3s sound the same but differ in their bytes from run to run (the synthesiser's
# output is not reproducible), and the recordings (tests/e2e/*.replay) then say they were made
# on other content: commit new MP3s only with new music.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh content
build=${BUILD_DIR:-$root/build}

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target gen_level gen_story gen_pictures gen_sounds gen_music gen_fonts \
  gen_icon
tools=$build/tools

# Deterministic content: level, story, pictures, sounds.
"$tools/gen_level" "$root"
"$tools/gen_story" tools/story/story.utf8.ini "$root"
# The English story: gen_story writes <root>/Data/Other/story.ini, so it runs on a scratch root.
en=$(mktemp -d)
"$tools/gen_story" tools/story/story.en.utf8.ini "$en"
mkdir -p Data/Lang/en/Other && mv "$en/Data/Other/story.ini" Data/Lang/en/Other/ && rm -rf "$en"
"$tools/gen_pictures" "$root"
"$tools/gen_sounds" "$root"
"$tools/gen_icon" "$root" # packaging/icons/: the program's icon on Windows and Linux

# Fonts: the public-domain misc-fixed 6x10 for the GUI, DejaVu Sans Condensed for the game.
"$tools/gen_fonts" /usr/share/fonts/X11/misc/6x10.pcf.gz \
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf "$root"
cp /usr/share/doc/fonts-dejavu-core/copyright Data/Fonts/LICENSE-DejaVu.txt
cp /usr/share/doc/xfonts-base/copyright Data/Gui/LICENSE-misc-fixed.txt
cp /usr/share/doc/fluid-soundfont-gm/copyright Data/Sound/LICENSE-FluidR3-soundfont.txt

# Music: MIDI holding each loop three times -> WAV -> the middle loop -> MP3.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tools/gen_music" "$work"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
while read -r name seconds; do
  fluidsynth -ni -q -g 0.7 -r 44100 -F "$work/$name.wav" "$soundfont" "$work/$name.mid" >/dev/null
  sox "$work/$name.wav" "$work/$name.loop.wav" trim "$seconds" "$seconds" gain -n -3
  lame --quiet -b 96 "$work/$name.loop.wav" "Data/Sound/$name.mp3"
done <"$work/loops.txt"
echo "Data/ rebuilt"
