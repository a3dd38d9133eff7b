#!/usr/bin/env bash
# The game in English on the real engine and the shipped content, headless:
#  1. the route played in Russian and with VEXOR_LANGUAGE=en, each reaching the final screen;
#     their sound traces are the same (the route never clicks, so no link plate of another
#     width is ever hit), the screens without text the same, the ones with the game's texts
#     not; the English run's intro cards, talk, memory screen and ending written for looking at;
#  2. a session recorded in Russian, killed mid-level, continued with English chosen since: it
#     goes on in Russian, to the Russian run's trace and final screen;
#  3. the next new game with English chosen is in English: its recording says so, and its
#     final screen is the English run's.
# Usage: language_test.sh RUN_DIR REPLAY OUT_DIR [COMMAND...]
# COMMAND starts the game in RUN_DIR (default ./velmora): the Windows build under Wine. REPLAY
# and OUT_DIR are absolute paths.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"
run_dir=$1 replay=$2 out=$3
shift 3
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(./velmora)
rm -rf "$out"
mkdir -p "$out"
cd "$run_dir"
fail=0
problem() { echo "language: $*"; fail=1; }

# The route with shots of the cards that speak to the player (6, 7 and 8), in the middle of
# each.
route=$out/route.replay
{ cat "$replay"; printf '19550 shot card6\n22560 shot card7\n27000 shot card8\n'; } >"$route"

play() { # play NAME REPLAY [VAR=VALUE...]: a replay with trace and shots into $out/NAME
  local name=$1 input=$2
  shift 2
  mkdir -p "$out/$name/shots"
  env VEXOR_HEADLESS=1 VEXOR_REPLAY="$input" VEXOR_SHOTS="$out/$name/shots" \
    VEXOR_TRACE="$out/$name/trace.txt" "$@" "${command[@]}" 2>"$out/$name/stderr.txt"
}
same_shot() { cmp -s "$out/$1/shots/$3.png" "$out/$2/shots/$3.png"; }
# The language line of a recording's header.
language_of() { grep -m 1 '^#!language ' "$1" 2>/dev/null | cut -d' ' -f2; }

# 1. The route in both languages.
play russian "$route"
play english "$route" VEXOR_LANGUAGE=en
for run in russian english; do
  [ "$(tail -n 1 "$out/$run/trace.txt" | awk '{print $2}')" = VE_Quit ] ||
    problem "$run: the route did not end with the quit from the final screen"
  grep -q ' Media_Play Data/Sound/choses\.mp3 1$' "$out/$run/trace.txt" ||
    problem "$run: no ending music"
  ! grep -q ' Snd_Play Data/Sound/death\.wav ' "$out/$run/trace.txt" ||
    problem "$run: the player died on the way"
done
diff "$out/russian/trace.txt" "$out/english/trace.txt" >"$out/trace.diff" ||
  problem "the English route's trace differs from the Russian one's: $(head -n 4 "$out/trace.diff")"
for shot in intro_card1 intro_card5 flash; do
  same_shot russian english $shot || problem "the screen $shot, without the game's texts, differs"
done
for shot in card6 card7 card8 talk girl_greeting memories memories_late rewound final_line1 \
            final_screen; do
  [ -s "$out/english/shots/$shot.png" ] || { problem "no English screenshot $shot"; continue; }
  same_shot russian english $shot && problem "the English $shot is the Russian one"
done

# 2. A session recorded in Russian, killed once it holds 50 s.
sessions=$out/sessions
mkdir -p "$sessions"
VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SESSION_DIR="$sessions" "${command[@]}" \
  2>"$out/killed.err" &
kill_when_session_holds $! "$sessions/session.replay" 50000 language
cp "$sessions/session.replay" "$out/killed.replay"
[ "$(language_of "$out/killed.replay")" = ru ] ||
  problem "the Russian session's recording names $(language_of "$out/killed.replay")"
last=$(awk '$2 == "check" { t = $1 } END { print t }' "$out/killed.replay")

# Continued with English chosen since: the rest of the route, in Russian.
awk -v from="$last" '/^#/ || $1 >= from' "$route" >"$out/rest.replay"
play continued "$out/rest.replay" VEXOR_SESSION_DIR="$sessions" VEXOR_CONTINUE=1 VEXOR_LANGUAGE=en
grep -q diverges "$out/continued/stderr.txt" &&
  problem "the continued session diverges: $(cat "$out/continued/stderr.txt")"
# It ends with the game's own quit: its recording is kept as the last session's.
ended=$sessions/last-session.replay
[ "$(language_of "$ended")" = ru ] ||
  problem "the continued session's recording names $(language_of "$ended")"
trace_from() { awk -v from="$2" '$1 >= from' "$1"; }
diff <(trace_from "$out/russian/trace.txt" "$last") <(trace_from "$out/continued/trace.txt" "$last") \
  >"$out/continued.diff" ||
  problem "the continued trace from $last ms differs from the Russian run's: $(head -n 4 "$out/continued.diff")"
same_shot russian continued final_screen ||
  problem "the continued session's final screen is not the Russian run's"

# 3. The next new game, English chosen: in English.
rm -f "$ended"
play new_game "$route" VEXOR_SESSION_DIR="$sessions" VEXOR_CONTINUE=0 VEXOR_LANGUAGE=en
[ "$(language_of "$ended")" = en ] || problem "the new game's recording names $(language_of "$ended")"
for shot in card8 final_screen; do
  same_shot english new_game $shot || problem "the new game's $shot is not the English run's"
done

[ $fail -eq 0 ] &&
  echo "language: both routes arrived with one trace; the session killed at $last ms went on in Russian, the new game in English; shots in $out/english/shots"
exit $fail
