#!/usr/bin/env bash
# Tests the Windows build under Wine, from the archive unpacked into a clean folder:
#   1. the engine library's own tests pass;
#   2. the route replay reaches the final screen, and its trace equals the Linux build's;
#   3. without Data\Engine\VEXOR.dll the game shows its message and exits with status 1;
#   4. with every file of Data\ but the engine removed, the game reaches play and quits
#      cleanly;
#   5. a session killed mid-level continues to the same trace and screenshots as the whole
#      route, a cut recording up to its last good second, garbage gives a new game;
#   6. the route in English (Data\Lang\en) reaches the final screen with the Russian trace, a
#      Russian session killed goes on in Russian with English chosen since, and the next game
#      is in English;
#   7. sessions paused and ended in a window, and continuations killed from outside during
#      their start and catch-up, continue to where they stopped.
# Needs build-windows/ (scripts/build-windows.sh) and the Linux build in build/run.
# Logs, traces and screenshots go to build-windows/wine-tests/. Exits non-zero on a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
zip=$out/velmora-windows-x64.zip
work=$out/wine-tests
linux_run=$root/build/run

die() { echo "test-windows: $*" >&2; exit 1; }
[ -f "$zip" ] || die "no $zip: run scripts/build-windows.sh first"
[ -x "$linux_run/velmora" ] || die "no Linux build in $linux_run: run scripts/build.sh first"

packages=(wine64 xvfb xauth xdotool x11-apps unzip procps)
bash scripts/install-missing.sh --no-install-recommends "${packages[@]}"

rm -rf "$work"
mkdir -p "$work"
wine=$root/scripts/wine-run.sh
# Every Wine run has a time limit, so that a dialog nobody answers fails the test instead of
# hanging it.
limit() { timeout --kill-after=10 "$@"; }

# A Wine prefix of our own, made once and kept in the build directory.
export WINEPREFIX=$out/wineprefix WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the Wine prefix"
  rm -rf "$WINEPREFIX"
  limit 600 "$wine" wineboot -i >"$work/wineboot.log" 2>&1 ||
    die "wineboot failed; see $work/wineboot.log"
  limit 120 /usr/lib/wine/wineserver -w || true
fi

# The archive in a clean folder: nothing on the search path but what it holds.
unpack() { # unpack DIR
  rm -rf "$1"
  mkdir -p "$1"
  unzip -q "$zip" -d "$1"
}
clean=$work/clean
unpack "$clean"
game=$clean/velmora-windows-x64

status=0
fail() { echo "FAILED: $*"; status=1; }

# Runs an end-to-end script on the Windows build under Wine: wine_e2e NAME SECONDS WHAT SCRIPT
# ARGS..., its output into $work/NAME.log, of which the last line is said when it passes and
# all when it fails (then WHAT names the failure).
wine_e2e() {
  local name=$1 seconds=$2 what=$3 script=$4
  shift 4
  if bash "tests/e2e/$script" "$@" timeout --kill-after=10 "$seconds" "$wine" velmora.exe \
       >"$work/$name.log" 2>&1; then
    tail -n 1 "$work/$name.log"
  else
    cat "$work/$name.log"
    fail "$what"
  fi
}

# 1. The engine's own tests, beside SDL's DLLs from the archive.
echo "== wine 1: the engine library's tests"
tests_dir=$work/engine-tests
mkdir -p "$tests_dir"
cp "$out/game/tests/vexor/vexor_tests.exe" "$game"/SDL2*.dll "$tests_dir/"
if (cd "$tests_dir" && VEXOR_HEADLESS=1 SDL_AUDIODRIVER=dummy \
      limit 600 "$wine" vexor_tests.exe --gtest_color=no >"$work/engine-tests.log" 2>&1); then
  grep -E '^\[  PASSED  \]' "$work/engine-tests.log"
else
  tail -n 30 "$work/engine-tests.log"
  fail "the engine's tests under Wine ($work/engine-tests.log)"
fi

# 2. The route on both builds; the traces must be the same line for line.
echo "== wine 2: the route replay, Windows and Linux traces"
route=$root/tests/e2e/route.replay
wine_e2e route-windows 900 "the route under Wine" \
  route_test.sh "$game" "$route" "$work/route-windows"
bash tests/e2e/route_test.sh "$linux_run" "$route" "$work/route-linux" >"$work/route-linux.log" 2>&1 ||
  fail "the route on Linux ($work/route-linux.log)"
if [ -s "$work/route-windows/trace.txt" ] &&
   diff -u "$work/route-linux/trace.txt" "$work/route-windows/trace.txt" >"$work/trace.diff"; then
  echo "traces identical: $(wc -l <"$work/route-windows/trace.txt") lines"
else
  head -n 40 "$work/trace.diff"
  fail "the Windows and Linux traces differ ($work/trace.diff)"
fi

# 3. No engine library: the message, status 1, and nothing else.
echo "== wine 3: the missing engine library"
missing_dir=$work/no-engine
unpack "$missing_dir"
rm "$missing_dir/velmora-windows-x64/Data/Engine/VEXOR.dll"
bash tests/windows/missing_engine.sh "$missing_dir/velmora-windows-x64" "$work/no-engine-result" ||
  fail "the missing engine library under Wine ($work/no-engine-result/)"

# From here on one Wine server serves every run, kept until the end: a run started just as the
# server of the run before shuts down has been seen to start and write nothing at all. (Not
# sooner: the missing engine's message box must come from a server started on its display.)
# The server of that last run lingers a few seconds and would refuse a second one: it is waited
# for first.
limit 120 /usr/lib/wine/wineserver -w || true
/usr/lib/wine/wineserver -p || die "no Wine server of our own could be started"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

# 4. Every file of Data\ removed but the engine: the intro runs out, play starts, a rewind
# plays its sound, and the replay's end quits cleanly.
echo "== wine 4: no content but the engine"
bare=$work/bare
unpack "$bare"
find "$bare/velmora-windows-x64/Data" -type f ! -path '*/Data/Engine/VEXOR.dll' -delete
wine_e2e no-content 300 "no content but the engine, under Wine" no_content_test.sh \
  "$bare/velmora-windows-x64" "$root/tests/e2e/no_content.replay" "$work/no-content"

# 5. Continue where the player left off: the session's recording, written by the Windows
# build as it plays, survives killing the game and is continued by it.
echo "== wine 5: continuing a killed session"
wine_e2e continue 900 "continuing a killed session under Wine ($work/continue/)" \
  continue_test.sh "$game" "$route" "$work/continue"

# 6. The language folder the archive carries: the game in English, sessions in theirs.
echo "== wine 6: English, and a Russian session continued"
[ -f "$game/Data/Lang/en/texts.ini" ] || fail "the archive carries no Data\\Lang\\en"
wine_e2e language 900 "English under Wine ($work/language/)" \
  language_test.sh "$game" "$route" "$work/language"

# 7. The player's progress is never lost: a few of the pauses in a window (killed, quit, the
# window closed), and kills at moments spread over the start and the catch-up of a
# continuation; each continued to where it stopped. In a copy of its own (settings beside the
# program), with the Linux build's test tools (close_window).
echo "== wine 7: pauses and kills, continued to where they stopped"
progress_dir=$work/progress
unpack "$progress_dir"
wine_e2e progress 600 "pauses and kills under Wine ($work/progress-out/)" progress_test.sh \
  "$progress_dir/velmora-windows-x64" "$route" "$work/progress-out" "$root/build/tests/e2e-tools" \
  windows

[ $status -eq 0 ] && echo "== the Windows build passed its Wine tests"
exit $status
