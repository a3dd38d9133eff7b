#!/usr/bin/env bash
# Cross-builds Velmora for 64-bit Windows on Debian and writes
# build-windows/velmora-windows-x64.zip: velmora.exe, Data/ with Data/Engine/VEXOR.dll, SDL's
# three DLLs beside the game, the licences and README.txt.
#
# SDL2, SDL2_image and SDL2_mixer are built with the cross compiler from Debian's own source
# packages of the versions Debian 12 ships (a deb-src entry for the mirror apt already uses
# is added when missing), with only their built-in decoders. They are cached in
# build-windows/deps/: a second run does not rebuild them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
deps=$out/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake

die() { echo "build-windows: $*" >&2; exit 1; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The source packages and their versions (Debian 12).
sdl_packages=("libsdl2=2.26.5+dfsg-1" "libsdl2-image=2.6.3+dfsg-1" "libsdl2-mixer=2.6.2+dfsg-2")

# 1. The build machine's tools.
packages=(cmake ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 dpkg-dev zip googletest)
bash scripts/install-missing.sh "${packages[@]}"

# 2. SDL for Windows, unless the cache already holds this set of versions.
stamp="$deps/built-$(printf '%s_' "${sdl_packages[@]}" | tr '=+' '--')"
if [ ! -f "$stamp" ]; then
  rm -rf "$deps"
  mkdir -p "$deps/src"
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version: 2\.26\.5'; then
    $sudo bash scripts/apt-source-entry.sh
    $sudo apt-get update -qq
  fi
  (cd "$deps/src" && apt-get source -qq "${sdl_packages[@]}" >/dev/null 2>"$deps/apt-source.log") ||
    die "apt-get source failed; see $deps/apt-source.log"

  build_one() { # build_one SOURCE_DIR CMAKE_ARGS...
    local src=$1
    shift
    echo "== building $(basename "$src") for Windows"
    cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DVELMORA_WIN_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_BUILD_TYPE=Release "$@" >"$src/configure.log" 2>&1 ||
      die "configuring $(basename "$src") failed; see $src/configure.log"
    cmake --build "$src/build" >"$src/build.log" 2>&1 ||
      die "building $(basename "$src") failed; see $src/build.log"
    cmake --install "$src/build" >/dev/null
  }
  build_one "$deps"/src/libsdl2-2.26.5* -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  build_one "$deps"/src/libsdl2-image-2.6.3* -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_TGA=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  build_one "$deps"/src/libsdl2-mixer-2.6.2* -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
  # The licence of each, for the archive.
  mkdir -p "$prefix/licenses"
  cp "$deps"/src/libsdl2-2.26.5*/LICENSE.txt "$prefix/licenses/LICENSE-SDL2.txt"
  cp "$deps"/src/libsdl2-image-2.6.3*/LICENSE.txt "$prefix/licenses/LICENSE-SDL2_image.txt"
  cp "$deps"/src/libsdl2-mixer-2.6.2*/LICENSE.txt "$prefix/licenses/LICENSE-SDL2_mixer.txt"
  touch "$stamp"
else
  echo "== SDL for Windows: cached in $deps"
fi

# 3. The game, our engine library and the engine's own tests.
echo "== building Velmora for Windows"
cmake -S . -B "$out/game" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVELMORA_WIN_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
  -DVELMORA_BENCH=OFF -DVELMORA_ENGINE_TESTS=ON >"$out/configure.log" 2>&1 ||
  die "configuring the game failed; see $out/configure.log"
cmake --build "$out/game"

# 4. The archive's folder, then the archive.
stage=$out/velmora-windows-x64
rm -rf "$stage" "$out/velmora-windows-x64.zip"
mkdir -p "$stage"
cp "$out/game/run/velmora.exe" "$stage/"
cp -r "$root/Data" "$stage/Data"
mkdir -p "$stage/Data/Engine"
cp "$out/game/run/Data/Engine/VEXOR.dll" "$stage/Data/Engine/"
# The shipped binaries without their symbols.
x86_64-w64-mingw32-strip --strip-unneeded "$stage/velmora.exe" "$stage/Data/Engine/VEXOR.dll"
# SDL's DLLs beside the game: the loader looks for the engine's dependencies in the folder
# of the program, not in the folder of the engine library.
cp "$prefix"/bin/SDL2.dll "$prefix"/bin/SDL2_image.dll "$prefix"/bin/SDL2_mixer.dll "$stage/"
mkdir -p "$stage/licenses"
cp "$prefix"/licenses/*.txt "$stage/licenses/"
# README.txt for Notepad: UTF-8 with a byte-order mark, CRLF line ends.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$root/packaging/windows/README.txt"; } >"$stage/README.txt"
(cd "$out" && zip -q -r -X velmora-windows-x64.zip velmora-windows-x64)
echo "== wrote $out/velmora-windows-x64.zip"
