#!/usr/bin/env bash
# Builds Velmora for web browsers on Debian and writes build-web/velmora-web/ (index.html, the
# game's script and WebAssembly, the packed Data/ with the engine library) and
# build-web/velmora-web.zip. Any static host serves the folder, e.g.
#   (cd build-web/velmora-web && python3 -m http.server 8000)
#
# SDL2, SDL2_image and SDL2_mixer are compiled with Debian's emcc from the same Debian source
# packages as the Windows build, with only their built-in decoders and nothing fetched at
# build time. They are cached outside the work tree, keyed by their versions and the
# compiler's, in ${VELMORA_WEB_CACHE:-~/.cache/velmora-web}: a second run does not rebuild them.
#
# The game is the main program and carries SDL whole (SDL's browser back end uses inline
# JavaScript, which only the main program may hold); the engine is a side module,
# Data/Engine/VEXOR.so, which the game opens by path like on the desktop and which takes SDL's
# functions from the main program when it is loaded.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
# At most 8 compilers at once: the machine may be shared.
jobs=${VELMORA_WEB_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

die() { echo "build-web: $*" >&2; exit 1; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The source packages and their versions (Debian 12), as for Windows.
sdl_packages=("libsdl2=2.26.5+dfsg-1" "libsdl2-image=2.6.3+dfsg-1" "libsdl2-mixer=2.6.2+dfsg-2")
# Raised whenever the way they are built below changes, so that the cache is built anew.
recipe=2

# 1. The build machine's tools. Debian's Node finds Debian's JavaScript modules (the
# compiler's acorn) only through NODE_PATH.
bash scripts/install-missing.sh cmake ninja-build emscripten dpkg-dev zip
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The system's Python for the compiler's scripts, not whichever the user's shims pick.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
emcc_version=$(emcc -dumpversion)

# 2. SDL for the browser, unless the cache already holds this set of versions.
key="$(printf '%s_' "${sdl_packages[@]}" | tr '=+' '--')emcc-${emcc_version}_recipe-$recipe"
cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}/$key
prefix=$cache/prefix
if [ ! -f "$cache/built" ]; then
  rm -rf "$cache"
  mkdir -p "$cache/src" "$prefix/include/SDL2" "$prefix/lib" "$prefix/licenses"
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version: 2\.26\.5'; then
    $sudo bash scripts/apt-source-entry.sh
    $sudo apt-get update -qq
  fi
  (cd "$cache/src" && apt-get source -qq "${sdl_packages[@]}" >/dev/null 2>"$cache/apt-source.log") ||
    die "apt-get source failed; see $cache/apt-source.log"
  sdl=$(echo "$cache"/src/libsdl2-2.26.5*/)
  image=$(echo "$cache"/src/libsdl2-image-2.6.3*/)
  mixer=$(echo "$cache"/src/libsdl2-mixer-2.6.2*/)

  # compile_all LIBRARY SOURCE_DIR FLAGS -- FILES...: each file to an object, then the archive.
  compile_all() {
    local lib=$1 dir=$2
    shift 2
    local flags=()
    while [ "$1" != -- ]; do
      flags+=("$1")
      shift
    done
    shift
    local objs=$cache/obj/$lib
    mkdir -p "$objs"
    echo "== building $lib for the browser ($# files)"
    (cd "$dir" && printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
      'o="$0/$(echo "{}" | tr / _).o"; emcc -c -O2 -fPIC -w "$@" "{}" -o "$o" || exit 255' \
      "$objs" "${flags[@]}") >"$cache/$lib.log" 2>&1 || die "building $lib failed; see $cache/$lib.log"
    emar rcs "$prefix/lib/lib$lib.a" "$objs"/*.o
  }

  # SDL2 with its own settings for this platform (include/SDL_config_emscripten.h), which
  # needs no configure step: the core, the browser's video, audio, input and storage back
  # ends, the software and OpenGL ES 2 renderers, no threads.
  sdl_files=()
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual \
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render \
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer \
    timer/unix video video/dummy video/emscripten video/yuv2rgb; do
    for f in "$sdl"src/$d/*.c; do sdl_files+=("src/${f#"$sdl"src/}"); done
  done
  compile_all SDL2 "$sdl" -Iinclude -- "${sdl_files[@]}"
  cp "$sdl"include/*.h "$prefix/include/SDL2/"

  # SDL2_image with the built-in readers of BMP, GIF, PNG and TGA (PNG through stb_image) and
  # its built-in PNG writer, for screenshots.
  compile_all SDL2_image "$image" -I"$prefix/include/SDL2" -DBUILD_SDL -DUSE_STBIMAGE \
    -DLOAD_BMP -DLOAD_GIF -DLOAD_PNG -DLOAD_TGA -- \
    IMG.c IMG_bmp.c IMG_gif.c IMG_png.c IMG_tga.c IMG_stb.c \
    IMG_avif.c IMG_jpg.c IMG_jxl.c IMG_lbm.c IMG_pcx.c IMG_pnm.c IMG_qoi.c IMG_svg.c IMG_tif.c \
    IMG_webp.c IMG_xcf.c IMG_xpm.c IMG_xv.c IMG_xxx.c IMG_WIC.c
  cp "$image"SDL_image.h "$prefix/include/SDL2/"

  # SDL2_mixer with WAV and the built-in MP3 decoder.
  compile_all SDL2_mixer "$mixer" -I"$prefix/include/SDL2" -Iinclude -Isrc -Isrc/codecs \
    -DBUILD_SDL -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -- \
    src/effect_position.c src/effect_stereoreverse.c src/effects_internal.c src/mixer.c \
    src/music.c src/utils.c src/codecs/load_aiff.c src/codecs/load_voc.c src/codecs/mp3utils.c \
    src/codecs/music_drmp3.c src/codecs/music_wav.c
  cp "$mixer"include/SDL_mixer.h "$prefix/include/SDL2/"

  # The licence of each, for the archive.
  cp "$sdl"LICENSE.txt "$prefix/licenses/LICENSE-SDL2.txt"
  cp "$image"LICENSE.txt "$prefix/licenses/LICENSE-SDL2_image.txt"
  cp "$mixer"LICENSE.txt "$prefix/licenses/LICENSE-SDL2_mixer.txt"
  rm -rf "$cache/obj"
  touch "$cache/built"
else
  echo "== SDL for the browser: cached in $cache"
fi

# 3. The game (main program) and our engine library (side module).
echo "== building Velmora for the browser"
mkdir -p "$out"
emcmake cmake -S . -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
  -DVELMORA_BENCH=OFF -DVELMORA_WEB_DEPS="$prefix" >"$out/configure.log" 2>&1 ||
  die "configuring the game failed; see $out/configure.log"
cmake --build "$out/game" -j "$jobs"

# 4. The page's folder: our page, the program, and Data/ with the engine packed into one file
# the program reads into its file system before it starts. The engine stays a plain file
# there: the game's dlopen compiles and starts it when the game opens it, as on the desktop.
stage=$out/velmora-web
rm -rf "$stage" "$out/velmora-web.zip" "$out/data"
mkdir -p "$stage" "$out/data"
cp -r "$root/Data" "$out/data/Data"
rm -f "$out/data/Data/README.txt"
mkdir -p "$out/data/Data/Engine"
cp "$out/game/run/Data/Engine/VEXOR.so" "$out/data/Data/Engine/"
(cd "$out/data" && python3 /usr/share/emscripten/tools/file_packager.py velmora.data \
  --preload Data --js-output=velmora-data.js >"$out/pack.log" 2>&1) ||
  die "packing Data/ failed; see $out/pack.log"
cp "$out/data/velmora.data" "$out/data/velmora-data.js" "$stage/"
cp "$out/game/run/velmora.js" "$out/game/run/velmora.wasm" "$stage/"
cp "$root/packaging/web/index.html" "$stage/"
cp "$root/packaging/icons/velmora-48.png" "$stage/icon.png"
mkdir -p "$stage/licenses"
cp "$prefix"/licenses/*.txt "$stage/licenses/"
(cd "$out" && zip -q -r -X velmora-web.zip velmora-web)
echo "== wrote $stage and $out/velmora-web.zip"
