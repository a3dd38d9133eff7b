#!/usr/bin/env bash
# The player's progress is never lost: the real game, continued after every way a session can
# be stopped, must reach the place where the player stopped. A table of cases, in groups:
#
#  pauses  (live, in a window under Xvfb; xdotool types): a session continued from the route's
#          first 32 s is played on in the window through one pause of each kind the engine has
#          (the settings menu on each page and while it waits for a key, the quit question, the
#          half second after the menu closes, F12, a focus loss with and without the focus
#          pause, full screen and back, a pad's Start), then ended inside the pause, right after
#          it or later: killed, quit from the menu, its window closed, crashed, ended by the
#          system (SIGTERM). The first-start notice and the offer itself are paused too. Then:
#            - its recording replays to the live trace without a divergence;
#            - its session, continued, and the recording, replayed whole, go on with the same
#              input to the same trace and the same screenshots (the same place);
#            - the session is continued live (the offer answered with Enter), played on through
#              another pause and killed, and that session must do the same (a second continue);
#  catchup (headless): the route's first 100 s continued and killed at seconds spread over its
#          catch-up from the first to the last, when its recording is synced, closed and put in
#          the old one's place, and as play goes on after it; its window closed and SIGTERM at
#          some of those moments; each time the next start must still find the session,
#          continue it at least to the second the first continue was going to, then play on
#          to the route's end exactly as the whole route; the same twice in a row, and for
#          continuations of continuations killed during their own catch-up;
#  faults  (headless): crashes (SIGSEGV, SIGABRT) during the catch-up and during play, and a full
#          disk (a file-size limit) during the catch-up and during play: nothing of the session
#          that was whole on disk is lost, and a full disk is said;
#  windows (the Windows build under Wine): a few of the pauses, then kills from outside at
#          moments spread over the start and the catch-up of a continuation.
#
# Usage: progress_test.sh RUN_DIR ROUTE OUT_DIR TOOLS_DIR GROUP [COMMAND...]
# (PROGRESS_CASES=REGEX: only the cases whose names match.) COMMAND starts the game in RUN_DIR
# (default ./velmora): the Windows build under Wine for the windows group. TOOLS_DIR holds the
# test hooks preloaded into the game (hooks.so) and close_window. The live cases need Xvfb and
# xdotool; they say so and pass without them.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"
run_dir=$(cd "$1" && pwd) route=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") out=$3
tools=$(cd "$4" && pwd) group=$5
shift 5
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(./velmora)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$run_dir"
fail=0
# What this test started and must end: the X server, the game running.
xvfb= game=
cleanup() {
  [ -n "$game" ] && kill_tree -KILL "$game"
  x_release
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  return 0
}
trap cleanup EXIT
problem() {
  echo "progress: $*"
  fail=1
}
# A case begins (its name $1) and ends (said, so that a long run shows how far it is).
begin_case() {
  case_name=$1
}
end_case() {
  echo "progress: $case_name: done"
  case_name=
}

# Runs the case of name $1, the command after it, in the background: at most PROGRESS_WORKERS
# (3 unless set) at once, its report into a log of its own. finish_cases waits for them all and
# gives their reports in order; a case that failed fails the test.
case_logs=()
start_case() {
  local name=$1
  shift
  while [ "$(jobs -rp | wc -l)" -ge "${PROGRESS_WORKERS:-3}" ]; do
    wait -n || true
  done
  (
    fail=0
    "$@"
    echo $fail >"$out/$name.status"
  ) >"$out/$name.log" 2>&1 &
  case_logs+=("$name")
}
finish_cases() {
  local name
  wait || true
  for name in "${case_logs[@]}"; do
    cat "$out/$name.log"
    [ "$(cat "$out/$name.status" 2>/dev/null)" = 0 ] || fail=1
  done
  case_logs=()
}

# ---------------------------------------------------------------------------------------------
# Replays and their comparison

# The recording's header (what a replay of the same format needs), and its input before ms $2
# (what a session continued at $2 replays; its checks are left out, as nothing after the last
# of them would be played).
header_of() { grep '^#!' "$1"; }
before() { awk -v t="$2" '!/^#/ && $1 < t && $2 != "check" && $2 != "end"' "$1"; }
# The last second a recording holds (0 for none, or for what is no file: a session left as a
# link to a device would be read for ever).
last_check() {
  [ -f "$1" ] || { echo 0; return; }
  awk '$2 == "check" { t = $1 } END { print t + 0 }' "$1" 2>/dev/null || echo 0
}
trace_from() { awk -v t="$2" '$1 >= t' "$1"; }
# The last line of a session's recording (for a report), or what it is instead.
last_line() {
  if [ -f "$1" ]; then tail -n 1 "$1"; else echo "no file: $(ls -l "$1" 2>&1)"; fi
}

# The input after a continue: the same for the continued session and for the whole recording.
# Walks right, jumps, walks left, screenshots on the way; ms from $1.
after_input() {
  local t=$1
  cat <<EOF
$((t + 20)) shot resumed
$((t + 1)) down 39
$((t + 900)) down 38
$((t + 960)) up 38
$((t + 1500)) shot walked
$((t + 1600)) up 39
$((t + 1700)) down 37
$((t + 2600)) up 37
$((t + 3000)) shot stood
$((t + 3200)) down 84
$((t + 3250)) up 84
$((t + 4000)) shot last
$((t + 4001)) end
EOF
}

headless() { # headless NAME REPLAY [VAR=VALUE...]: a replay with trace and shots into $out/NAME
  local name=$1 replay=$2
  shift 2
  mkdir -p "$out/$name/shots"
  # Bounded: a run that never ends fails its case instead of the whole test hanging.
  env -u DISPLAY VEXOR_HEADLESS=1 VEXOR_REPLAY="$replay" VEXOR_SHOTS="$out/$name/shots" \
    VEXOR_TRACE="$out/$name/trace.txt" "$@" timeout --kill-after=10 300 "${command[@]}" \
    2>"$out/$name/stderr.txt" || true
}

diverged() { grep -q 'diverges' "$1"; }

# Checks that the session in folder $2 (recorded as $3, traced live as $4) continues to the
# place where it stopped: the recording replays to the live trace; the session continued and
# the recording replayed whole, each with the same input after, go on alike. Case name $1.
same_place() {
  local name=$1 folder=$2 recording=$3 live_trace=$4
  local last
  last=$(last_check "$folder/session.replay")
  if [ "$last" -lt 1000 ]; then
    problem "$name: the session holds no whole second"
    return
  fi
  # The recording, replayed: no divergence, the live trace up to the last second.
  headless "$name-replayed" "$recording"
  diverged "$out/$name-replayed/stderr.txt" &&
    problem "$name: the recording diverges: $(grep diverges "$out/$name-replayed/stderr.txt")"
  if ! diff <(awk -v t="$last" '$1 < t' "$live_trace") \
            <(awk -v t="$last" '$1 < t' "$out/$name-replayed/trace.txt") >/dev/null; then
    problem "$name: the recording replays to another trace than the live one"
  fi
  # The whole run: the recording up to the last second, then the input after.
  { header_of "$recording"; before "$recording" "$last"; after_input "$last"; } \
    >"$out/$name-whole.replay"
  { header_of "$recording"; after_input "$last"; } >"$out/$name-after.replay"
  headless "$name-whole" "$out/$name-whole.replay"
  # The session continued, then the same input.
  cp -r "$folder" "$out/$name-folder"
  headless "$name-continued" "$out/$name-after.replay" VEXOR_SESSION_DIR="$out/$name-folder" \
    VEXOR_CONTINUE=1
  for run in whole continued; do
    diverged "$out/$name-$run/stderr.txt" &&
      problem "$name: the $run run diverges: $(grep diverges "$out/$name-$run/stderr.txt")"
  done
  if ! diff <(trace_from "$out/$name-whole/trace.txt" "$last") \
            <(trace_from "$out/$name-continued/trace.txt" "$last") >"$out/$name.diff"; then
    problem "$name: continued at $last ms, the trace differs from the whole run's:"
    head -n 4 "$out/$name.diff"
  fi
  for shot in resumed walked stood last; do
    [ -s "$out/$name-whole/shots/$shot.png" ] || problem "$name: no screenshot $shot"
    cmp -s "$out/$name-whole/shots/$shot.png" "$out/$name-continued/shots/$shot.png" ||
      problem "$name: continued at $last ms, the screenshot $shot differs from the whole run's"
  done
}

# ---------------------------------------------------------------------------------------------
# The live game in a window

live_group() {
  for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || {
      echo "progress: no $tool, the live cases skipped"
      return
    }
  done
  # The base: the route's first 32 s (the intro and the first steps) as a session to continue,
  # with the settings a player has after the first start.
  awk '/^#/ || $1 < 32000' "$route" >"$out/base.replay"
  echo "32000 end" >>"$out/base.replay"
  mkdir -p "$out/base/Velmora"
  VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/base.replay" VEXOR_SESSION_DIR="$out/base/Velmora" \
    "${command[@]}" 2>/dev/null
  printf '[display]\npause_on_focus_loss = 1\n[game]\nlanguage = ru\n' >"$out/base/Velmora/settings.ini"

  # The cases are shared out among workers, each with an X server of its own
  # (PROGRESS_WORKERS, 3 unless set); their reports follow in order.
  local workers=${PROGRESS_WORKERS:-3} k status=0
  for ((k = 0; k < workers; ++k)); do
    live_worker "$k" "$workers" >"$out/worker-$k.log" 2>&1 &
  done
  for ((k = 0; k < workers; ++k)); do
    wait %$((k + 1)) || status=1
  done
  for ((k = 0; k < workers; ++k)); do cat "$out/worker-$k.log"; done
  [ $status -eq 0 ] || fail=1
}

# Worker $1 of $2: an X server, then every case whose number it is given.
live_worker() {
  local k=$1 workers=$2 number=0 name start actions
  xvfb= game=
  trap cleanup EXIT
  start_xvfb "$out/display-$k" || {
    echo "progress: worker $k: no X server"
    return 1
  }
  export DISPLAY=$display SDL_AUDIODRIVER=dummy
  root=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n 1 || true)
  while IFS='|' read -r name start actions; do
    name=$(echo $name)
    [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
    [[ $name =~ ${PROGRESS_CASES:-.} ]] || continue # PROGRESS_CASES=REGEX: only those cases
    number=$((number + 1))
    [ $((number % workers)) -eq "$k" ] || continue
    live_case "$name" "$(echo $start)" "$actions"
  done <<'EOF'
# name                 | start    | what the player does after the catch-up, and how it ends
menu_killed_inside     | continue | hold Right; wait 1.3; tap F1; wait 0.4; let Right; wait 0.6; kill
menu_killed_still      | continue | hold Right; wait 1.3; tap F1; wait 0.3; let Right; tap Escape; wait 0.2; kill
menu_killed_after      | continue | hold Right; wait 1.3; tap F1; wait 0.3; tap Up; let Right; tap Escape; wait 0.7; hold Left; wait 1.3; kill; expect up 39; expect down 37; absent down 38
esc_burst_closed       | continue | hold Right; wait 1.2; tap F1; tap Escape Escape Escape; wait 0.9; let Right; wait 0.5; kill
menu_held_through      | continue | hold Right; wait 1.2; tap F1; wait 0.5; tap Escape; wait 1.2; let Right; wait 0.3; kill
keys_page              | continue | hold Right; wait 1.2; tap F1 Down Down Down Down Return; wait 0.5; let Right; wait 0.3; kill
key_capture            | continue | hold Right; wait 1.2; tap F1 Down Down Down Down Return Return; wait 0.5; let Right; wait 0.3; kill
key_capture_bound      | continue | wait 0.3; tap F1 Down Down Down Down Return Down Return; tap k; tap Escape Escape; wait 0.7; hold k; wait 1.3; let k; wait 0.3; kill; expect down 39
pad_page               | continue | hold Right; wait 1.2; tap F1 Down Down Down Down Down Return; wait 0.5; let Right; tap Escape Escape; wait 0.3; kill
reset_question         | continue | hold Right; wait 1.2; tap F1 Up Up Up Return; wait 0.5; let Right; wait 0.3; kill
quit_question          | continue | hold Right; wait 1.2; tap F1 Up Return; wait 0.5; let Right; wait 0.3; kill
menu_quit              | continue | hold Right; wait 1.3; tap F1 Up Return Up; let Right; tap Return; gone
menu_quit_held         | continue | hold Right; wait 1.3; tap F1 Up Return Up Return; gone; let Right
window_closed_in_menu  | continue | hold Right; wait 1.3; tap F1; wait 0.3; close
window_closed_still    | continue | hold Right; wait 1.3; tap F1; wait 0.3; tap Escape; close
window_closed_playing  | continue | hold Right; wait 1.3; let Right; wait 0.4; close
crashed_in_menu        | continue | hold Right; wait 1.3; tap F1; wait 0.4; crash
terminated_in_menu     | continue | hold Right; wait 1.3; tap F1; wait 0.3; let Right; term
f12                    | continue | hold Right; wait 1.2; tap F12; wait 0.3; tap F12; let Right; wait 0.6; kill
f12_killed_at_once     | continue | hold Right; wait 1.3; tap F12; kill
focus_lost             | continue | hold Right; wait 1.3; unfocus; wait 0.8; let Right; focus; wait 0.8; kill; expect up 39
focus_lost_killed      | continue | hold Right; wait 1.3; unfocus; wait 0.6; kill
focus_lost_keys_sent   | continue | hold Right; wait 1.3; let Right; unfocus; hold Left; wait 0.5; let Left; tap Up; wait 0.3; focus; wait 0.6; kill; absent down 37; absent down 38
focus_lost_no_pause    | nopause  | hold Right; wait 1.3; unfocus; hold Left; wait 0.8; let Left Right; focus; wait 0.6; kill; expect down 37
full_screen            | continue | hold Right; wait 1.3; tap F11; wait 0.6; tap F11; wait 0.4; let Right; wait 0.4; kill
full_screen_killed     | continue | hold Right; wait 1.3; tap alt+Return; wait 0.2; kill
full_screen_menu       | continue | hold Right; wait 1.2; tap F1 Down Down Return; wait 0.5; tap Return Escape; let Right; wait 0.8; kill
pad_start              | pad      | pad right; wait 1.2; pad right start; wait 0.2; pad; wait 0.4; pad start; wait 0.1; pad right; wait 0.8; kill; expect down 39
pad_start_killed       | pad      | pad right; wait 1.3; pad right start; wait 0.2; pad right; wait 0.4; kill; expect down 39
pad_answered_offer     | pad_offer | pad right; wait 1.3; pad; wait 0.4; kill; expect down 39; absent down 38
space_answered_offer   | space_offer | hold Right; wait 1.3; let Right; wait 0.4; kill; absent down 38
pad_quit               | pad      | pad right; wait 1.3; pad start; wait 0.15; pad; wait 0.15; pad up; wait 0.15; pad; wait 0.15; pad a; wait 0.15; pad; wait 0.15; pad up; wait 0.15; pad; wait 0.15; pad a; gone; expect down 39
notice_first_start     | notice   | wait 0.8; tap F1; wait 0.4; tap Escape; wait 1.4; kill
notice_with_a_pad      | pad_notice | wait 0.8; pad start; wait 0.2; pad; wait 0.5; pad b; wait 0.2; pad; wait 1.4; kill
notice_before_offer    | notice2  | hold Right; wait 1.3; tap F1; wait 0.3; let Right; tap Escape; wait 0.8; kill
offer_waited           | slow     | hold Right; wait 1.3; let Right; wait 0.6; kill
EOF
  return $fail
}

window=
# Starts the game in home $1 with trace and recording $2.*; $3 more variables. Waits for its
# window.
start_live() {
  local home=$1 name=$2
  shift 2
  # The session in the player's folder, or (Windows: one prefix for every case) its own folder.
  local where=(XDG_DATA_HOME="$home")
  [ "$group" = windows ] && where=(VEXOR_SESSION_DIR="$home/Velmora")
  x_hold || problem "$name: the X server has gone"
  env "${where[@]}" VEXOR_TRACE="$name.trace" VEXOR_RECORD="$name.replay" "$@" "${command[@]}" \
    2>"$name.err" &
  game=$!
  find_window || problem "$name: no window ($(kill -0 $game 2>/dev/null && echo 'the game runs' ||
    echo 'the game has ended'); it said: $(tail -n 3 "$name.err" | tr '\n' ' '))"
  x_release
}

# The game's window, once it has stayed the same for a few looks (the system may make it anew
# while the game starts); within 30 s, however loaded the machine is.
find_window() {
  local seen= same=0
  window=
  for _ in $(seq 1 300); do
    [ -n "$game" ] && ! kill -0 "$game" 2>/dev/null && return 1
    window=$(xdotool search --onlyvisible --name Velmora 2>/dev/null | head -n 1 || true)
    if [ -n "$window" ] && [ "$window" = "$seen" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
    fi
    seen=$window
    sleep 0.1
  done
  return 1
}

# Answers the offer with Enter (or, with a pad file $2, the pad's A held a while) and waits until
# the catch-up has ended: the continuation's recording has taken the session's place in folder
# $1. False if not within 20 s.
answer_offer() {
  local folder=$1 pad_file=${2:-} was
  was=$(stat -c %i "$folder/session.replay")
  # The window as it is now: it may have been made anew since it was found.
  xdotool getwindowname "$window" >/dev/null 2>&1 || find_window
  if [ "$pad_file" = space ]; then
    xdotool keydown --window "$window" space 2>/dev/null
    sleep 0.5
    xdotool keyup --window "$window" space 2>/dev/null
  elif [ -n "$pad_file" ]; then
    echo a >"$pad_file"
    sleep 0.5
    : >"$pad_file"
  else
    xdotool key --window "$window" Return 2>/dev/null
  fi
  for _ in $(seq 1 400); do
    [ "$(stat -c %i "$folder/session.replay" 2>/dev/null)" != "$was" ] && return 0
    sleep 0.05
  done
  return 1
}

# The session in folder $2 holds every second the game played, as its recording $3 does: what
# was played after the catch-up is kept too. (A kill between the two files' writes of a second
# may leave the session that second short.) Case name $1.
kept_all() {
  local played
  played=$(last_check "$3")
  [ "$(last_check "$2/session.replay")" -ge $((played - 1000)) ] ||
    problem "$1: the session holds $(last_check "$2/session.replay") ms of the $played played"
}

ended() { # ended NAME: waits for the game to end by itself
  for _ in $(seq 1 100); do
    kill -0 $game 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 $game 2>/dev/null; then
    problem "$1: the game did not end"
    kill_tree -KILL $game
  fi
  wait $game 2>/dev/null || true
  game=
}

# Plays the actions of a case: hold and let (a key down, up), tap (keys), wait (s), unfocus and
# focus, pad (the buttons held), and the end: kill, crash, term (the system asks the game to
# end), close (the window's close button), gone (the game ends by itself: the menu's quit). `expect WORDS` asks of the recording, once
# the game has ended, an event WORDS after the catch-up (the input reached the game); `absent
# WORDS` asks for none (the pause kept it from the game).
expected=() absent=()
play_live() {
  local name=$1 actions=$2 pad_file=$3 step verb args
  expected=() absent=()
  IFS=';' read -ra steps <<<"$actions"
  for step in "${steps[@]}"; do
    read -r verb args <<<"$step"
    case $verb in
    # The window may have gone (the key let go after the game quit).
    hold) xdotool keydown --window "$window" $args 2>/dev/null || true ;;
    let) xdotool keyup --window "$window" $args 2>/dev/null || true ;;
    tap) xdotool key --delay 60 --window "$window" $args 2>/dev/null || true ;;
    wait) sleep "$args" ;;
    unfocus) xdotool windowfocus "$root" 2>/dev/null ;;
    focus) xdotool windowfocus "$window" 2>/dev/null ;;
    pad) echo "$args" >"$pad_file" ;;
    kill) kill_tree -KILL $game; wait $game 2>/dev/null || true; game= ;;
    crash) kill_tree -SEGV $game; wait $game 2>/dev/null || true; game= ;;
    term) kill -TERM $game; ended "$name" ;;
    close) "$tools/close_window" "$window"; ended "$name" ;;
    gone) ended "$name" ;;
    expect) expected+=("$args") ;;
    absent) absent+=("$args") ;;
    *) problem "$name: no such step: $step" ;;
    esac
  done
}

live_case() {
  local name=$1 start=$2 actions=$3
  begin_case "$name"
  local home=$out/$name/home dir=$out/$name
  local folder=$home/Velmora
  mkdir -p "$dir"
  cp -r "$out/base" "$home"
  local extra=() pad_file=$dir/pad
  : >"$pad_file"
  case $start in
  nopause) printf '[display]\npause_on_focus_loss = 0\n[game]\nlanguage = ru\n' >"$folder/settings.ini" ;;
  # Jump on Space, the key that answers the offer.
  space_offer) printf '[keys]\nup = Space\n' >>"$folder/settings.ini" ;;
  pad | pad_offer) extra=(LD_PRELOAD="$tools/hooks.so" VXHOOK_PAD="$pad_file") ;;
  notice) rm -rf "$folder" ;;
  pad_notice)
    # A first start with a pad plugged in: the notice, then the pad's note over the splash.
    rm -rf "$folder"
    extra=(LD_PRELOAD="$tools/hooks.so" VXHOOK_PAD="$pad_file")
    start=notice
    ;;
  notice2) rm -f "$folder/settings.ini" ;;
  esac
  start_live "$home" "$dir/live" "${extra[@]}"
  # The first-start notice, then the offer: each waits for the player.
  if [ "$start" = notice ] || [ "$start" = notice2 ]; then
    sleep 1.2
    [ -s "$dir/live.trace" ] && problem "$name: the game ran before the notice was answered"
    xdotool key --window "$window" space 2>/dev/null
  fi
  local from=0
  if [ "$start" != notice ]; then
    sleep 0.8
    [ "$start" = slow ] && sleep 1.5
    [ -s "$dir/live.trace" ] && problem "$name: the game ran before the offer was answered"
    if [ "$start" = pad_offer ]; then
      answer_offer "$folder" "$pad_file" || problem "$name: the catch-up did not end"
    elif [ "$start" = space_offer ]; then
      answer_offer "$folder" space || problem "$name: the catch-up did not end"
    else
      answer_offer "$folder" || problem "$name: the catch-up did not end"
    fi
    from=$(last_check "$out/base/Velmora/session.replay")
  fi
  play_live "$name" "$actions" "$pad_file"
  # An event WORDS ($2) after the catch-up ($1: > its step, or >= it, the step play goes on at).
  has() { awk -v t="$from" -v w="$2" -v op="$1" '(op == ">" ? $1 > t : $1 >= t) &&
      substr($0, length($1) + 2) == w { found = 1 } END { exit !found }' "$dir/live.replay"; }
  for words in "${expected[@]}"; do
    has ">" "$words" || problem "$name: '$words' never reached the game"
  done
  for words in "${absent[@]}"; do
    has ">=" "$words" && problem "$name: '$words' reached the game, which it must not"
  done
  diverged "$dir/live.err" && problem "$name: the catch-up diverged: $(cat "$dir/live.err")"
  # The route held Right when its session stopped: the catch-up lets go of it, the player
  # holding nothing then.
  [ "$from" -gt 0 ] && ! grep -q "^$from up 39$" "$dir/live.replay" &&
    problem "$name: Right, held when the session stopped, was not let go after the catch-up"
  [ -e "$folder/session.replay" ] || {
    problem "$name: no session left"
    end_case
    return
  }
  kept_all "$name" "$folder" "$dir/live.replay"
  cp "$folder/session.replay" "$dir/first.session"
  same_place "$name" "$folder" "$dir/live.replay" "$dir/live.trace"

  # A second continue after playing on: the offer again, Enter, a pause, killed.
  : >"$pad_file"
  start_live "$home" "$dir/again" "${extra[@]}"
  sleep 0.8
  answer_offer "$folder" || problem "$name: the second catch-up did not end"
  play_live "$name-again" "hold Left; wait 0.5; tap F1; wait 0.3; let Left; tap Escape; wait 0.9; kill" \
    "$pad_file"
  diverged "$dir/again.err" && problem "$name: the second catch-up diverged: $(cat "$dir/again.err")"
  kept_all "$name-again" "$folder" "$dir/again.replay"
  local first
  first=$(last_check "$dir/first.session")
  if ! diff <(awk -v t="$first" '$1 < t' "$dir/live.trace") \
            <(awk -v t="$first" '$1 < t' "$dir/again.trace") >/dev/null; then
    problem "$name: the second catch-up's trace differs from the first play's"
  fi
  same_place "$name-again" "$folder" "$dir/again.replay" "$dir/again.trace"
  end_case
}

# ---------------------------------------------------------------------------------------------
# Killed during the catch-up

# The route from ms $1 on, as the input of a continued session (its header first).
route_from() {
  awk -v t="$1" '/^#/ || $1 >= t' "$route"
}
# The route from ms $1 up to ms $2, ended there without the game's quit.
route_part() {
  awk -v from="$1" -v to="$2" '/^#/ || ($1 >= from && $1 < to)' "$route"
  echo "$2 end"
}

# Session folder $1 holds the seconds of recording $2 at least: either $2 itself, byte for
# byte, or a recording with the same checks and more.
holds_seconds() {
  local folder=$1 was=$2 n
  [ -f "$folder/session.replay" ] || return 1
  cmp -s "$folder/session.replay" "$was" && return 0
  n=$(grep -c ' check ' "$was")
  cmp -s <(grep ' check ' "$was") <(grep ' check ' "$folder/session.replay" | head -n "$n")
}

# Continues the session in folder $2 with the rest of the route and checks that it goes on from
# second $3 at least and from there plays as the whole route. Case name $1.
continues_to_the_end() {
  local name=$1 folder=$2 least=$3 last
  last=$(last_check "$folder/session.replay")
  [ "$last" -ge "$least" ] || problem "$name: the session goes on from $last ms, not $least"
  route_from "$last" >"$out/$name-rest.replay"
  headless "$name" "$out/$name-rest.replay" VEXOR_SESSION_DIR="$folder" VEXOR_CONTINUE=1
  diverged "$out/$name/stderr.txt" && problem "$name: $(grep diverges "$out/$name/stderr.txt")"
  if ! diff <(trace_from "$out/whole/trace.txt" "$last") \
            <(trace_from "$out/$name/trace.txt" "$last") >"$out/$name.diff"; then
    problem "$name: continued at $last ms, the trace differs from the whole route's:"
    head -n 4 "$out/$name.diff"
  fi
  for shot in final_line1 final_screen; do
    cmp -s "$out/whole/shots/$shot.png" "$out/$name/shots/$shot.png" ||
      problem "$name: continued at $last ms, the screenshot $shot differs from the whole route's"
  done
}

# Continues the session in folder $1 with input $2 until the hook $3 ends it (empty: to the
# input's end); more variables after. Its exit status in $status (128 + the signal that ended
# it).
status=0
continue_until() {
  local folder=$1 input=$2 hook=$3
  shift 3
  # The hooks only when a moment is asked for (none reach into Wine); in a shell of its own
  # that says nothing of the signal that ended it.
  local hooks=()
  [ -n "$hook" ] && hooks=(LD_PRELOAD="$tools/hooks.so" VXHOOK_DIE="$hook")
  (
    env -u DISPLAY VEXOR_HEADLESS=1 VEXOR_REPLAY="$input" VEXOR_SESSION_DIR="$folder" \
      VEXOR_CONTINUE=1 "${hooks[@]}" "$@" "${command[@]}" 2>>"$folder.stderr" &
    wait $!
  ) 2>/dev/null && status=0 || status=$?
}

# Checks that the game of case $1 was ended by the signal its moment $2 names: a moment the
# game never reached tests nothing. After QUIT and TERM the game ends by itself (status 0);
# that it ended there, not at the route's end (where the game's own quit ends the session for
# good), the session still on disk shows.
ended_by() {
  local signal=${2##*:} number
  if [ "$signal" = QUIT ] || [ "$signal" = TERM ]; then
    [ "$status" -eq 0 ] || problem "$1: the game did not end at $2 (exit status $status)"
    return
  fi
  number=$(kill -l "$signal")
  [ "$status" -eq $((128 + number)) ] ||
    problem "$1: the game was not ended by SIG$signal at $2 (exit status $status)"
}

# The sessions the catch-up cases start from: S100, the route's first 100 s; S150, S100
# continued and played to 150 s; S170, S150 continued and played to 170 s (a continuation of a
# continuation).
make_sessions() {
  headless whole "$route"
  mkdir -p "$out/s100" "$out/s150" "$out/s170"
  route_part 0 100000 >"$out/to100.replay"
  # Once more if it wrote nothing at all (under Wine a run has been seen to start and write
  # nothing, once in many); said, so that it shows if it ever comes back.
  local try
  for try in 1 2; do
    VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/to100.replay" VEXOR_SESSION_DIR="$out/s100" \
      "${command[@]}" 2>"$out/s100.stderr" || true
    [ -f "$out/s100/session.replay" ] && break
    echo "progress: the run to 100 s wrote no session (try $try): $(tail -n 3 "$out/s100.stderr" | tr '\n' ' ')"
  done
  local from to
  for from in 100 150; do
    to=$((from == 100 ? 150 : 170))
    if [ ! -f "$out/s$from/session.replay" ]; then
      problem "the session of $from s was not written: $(tail -n 3 "$out/s$from.stderr" | tr '\n' ' ')"
      return 1
    fi
    cp "$out/s$from/session.replay" "$out/s$to/"
    route_part $((from * 1000)) $((to * 1000)) >"$out/to$to.replay"
    continue_until "$out/s$to" "$out/to$to.replay" ""
  done
  local s
  for s in 100 150 170; do
    [ "$(last_check "$out/s$s/session.replay")" -eq $((s * 1000)) ] ||
      problem "the session of $s s holds $(last_check "$out/s$s/session.replay") ms"
  done
}

# One case of the catch-up: the session of $2 s continued and killed at each of the moments $4,
# then continued to the end; $3 the seconds it must go on from at least, when more than its own.
catchup_case() {
  local name=$1 session=$2 kept=$3 moments=$4 moment folder least
  begin_case "$name"
  folder=$out/$name least=$((session * 1000))
  mkdir -p "$folder"
  cp "$out/s$session/session.replay" "$folder/"
  cp "$folder/session.replay" "$out/$name.before"
  route_from "$least" >"$out/$name-input.replay"
  for moment in $moments; do
    moment=${moment//@/session.replay.new}
    moment=${moment//FOLDER/$folder}
    continue_until "$folder" "$out/$name-input.replay" "$moment"
    ended_by "$name" "$moment"
    holds_seconds "$folder" "$out/$name.before" ||
      problem "$name: killed at $moment, the session lost seconds: $(last_line "$folder/session.replay")"
  done
  # What was played after the catch-up and written before the kill is kept too.
  [ "$kept" != - ] && least=$((kept * 1000))
  continues_to_the_end "$name-continued" "$folder" "$least"
  end_case
}

catchup_group() {
  make_sessions
  # Where the continuation is killed: the N-th flush of its recording (the first writes the
  # header, each later one a second of the catch-up), the last sync, its close, the move into
  # the session's place, the folder's sync, the first seconds of play after it. A line of two
  # moments kills the continuation at the first, then the next continuation at the second.
  local name session kept moments
  while read -r name session kept moments; do
    [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
    [[ $name =~ ${PROGRESS_CASES:-.} ]] || continue
    start_case "$name" catchup_case "$name" "$session" "$kept" "$moments"
  done <<'EOF'
# name               session kept moments: CALL:FILE:N:BEFORE|AFTER:SIGNAL (@ the continuation's
#                            (s)  recording, FOLDER the session's folder)
at_the_start          100     -    fflush:@:1:BEFORE:KILL
header_written        100     -    fflush:@:1:AFTER:KILL
first_second          100     -    fflush:@:2:AFTER:KILL
second_10             100     -    fflush:@:11:AFTER:KILL
second_25             100     -    fflush:@:26:AFTER:KILL
second_50             100     -    fflush:@:51:AFTER:KILL
second_75             100     -    fflush:@:76:AFTER:KILL
second_90             100     -    fflush:@:91:AFTER:KILL
second_99             100     -    fflush:@:100:AFTER:KILL
last_second           100     -    fflush:@:101:AFTER:KILL
last_flush            100     -    fflush:@:102:BEFORE:KILL
before_the_sync       100     -    fsync:@:1:BEFORE:KILL
after_the_sync        100     -    fsync:@:1:AFTER:KILL
before_the_close      100     -    fclose:@:1:BEFORE:KILL
before_the_move       100     -    rename:@:1:BEFORE:KILL
after_the_move        100     -    rename:@:1:AFTER:KILL
folder_synced         100     -    fsync:FOLDER:1:AFTER:KILL
playing_on            100     101  fflush:session.replay:1:AFTER:KILL
playing_on_5s         100     105  fsync:session.replay:5:AFTER:KILL
twice_in_a_row        100     -    fflush:@:40:AFTER:KILL fflush:@:80:AFTER:KILL
twice_after_move      100     -    rename:@:1:AFTER:KILL fflush:@:60:AFTER:KILL
continuation_50       150     -    fflush:@:51:AFTER:KILL
continuation_last     150     -    fflush:@:151:AFTER:KILL
continuation_move     150     -    rename:@:1:BEFORE:KILL
third_twice           170     -    fflush:@:30:AFTER:KILL fflush:@:120:AFTER:KILL
third_move_twice      170     -    rename:@:1:AFTER:KILL rename:@:1:BEFORE:KILL
closed_at_second_50   100     -    fflush:@:51:AFTER:QUIT
closed_at_the_move    100     -    rename:@:1:BEFORE:QUIT
terminated_second_50  100     -    fflush:@:51:AFTER:TERM
terminated_playing    100     103  fsync:session.replay:3:AFTER:TERM
EOF
  finish_cases
}

# ---------------------------------------------------------------------------------------------
# Crashes and a full disk

# The last second a recording holds whole (a line cut short by a full disk is no second).
last_whole_second() {
  [ -f "$1" ] || { echo 0; return; }
  head -n "$(wc -l <"$1")" "$1" | awk '$2 == "check" { t = $1 } END { print t + 0 }'
}

# Continues the session in folder $3 with input $4 under a file-size limit of $1 KiB: a write
# past it fails when $2 is "ignored", else ends the game (SIGXFSZ).
ulimit_run() {
  local kib=$1 ignored=$2 folder=$3 input=$4
  (
    ulimit -f "$kib"
    [ "$ignored" = ignored ] && trap '' XFSZ
    continue_until "$folder" "$input" ""
    exit $status
  ) && status=0 || status=$?
}

# One case of a crash or a full disk: the session of $2 s (or a new game) continued with a crash
# at moment $5 or under the file-size limit $4, then continued to the end from $3 s at least
# (-: its own seconds; disk: what reached the disk whole).
faults_case() {
  local name=$1 session=$2 kept=$3 limit=$4 moment=$5 folder from least
  begin_case "$name"
  folder=$out/$name
  mkdir -p "$folder"
  if [ "$session" = new ]; then
    from=0
  else
    cp "$out/s$session/session.replay" "$folder/"
    from=$((session * 1000))
  fi
  cp "$folder/session.replay" "$out/$name.before" 2>/dev/null || : >"$out/$name.before"
  # Thirty seconds of play after the catch-up (the game plays on, it does not end).
  route_part "$from" $((from + 30000)) >"$out/$name-input.replay"
  moment=${moment//@/session.replay.new}
  case $limit in
  -) continue_until "$folder" "$out/$name-input.replay" "$moment" ;;
  full)
    # No room at all: the continuation's recording is written onto a device that is full.
    ln -s /dev/full "$folder/session.replay.new"
    continue_until "$folder" "$out/$name-input.replay" ""
    grep -q 'cannot write the session' "$folder.stderr" ||
      problem "$name: the full disk was not reported: $(cat "$folder.stderr")"
    ;;
  *:ignored)
    ulimit_run "${limit%:*}" ignored "$folder" "$out/$name-input.replay"
    # The player is told that the session is no longer kept.
    grep -q 'cannot write the session' "$folder.stderr" ||
      problem "$name: the full disk was not reported: $(cat "$folder.stderr")"
    ;;
  *)
    ulimit_run "$limit" "" "$folder" "$out/$name-input.replay"
    ended_by "$name" "the file-size limit:XFSZ"
    ;;
  esac
  [ "$moment" != - ] && ended_by "$name" "$moment"
  holds_seconds "$folder" "$out/$name.before" ||
    problem "$name: the session lost seconds: $(last_line "$folder/session.replay")"
  # What the next start must continue from: the seconds played before the crash, or (a full
  # disk) the seconds the session held, or what of a new game reached the disk whole.
  least=$from
  [ "$kept" = disk ] && least=$(last_whole_second "$folder/session.replay")
  [ "$kept" != disk ] && [ "$kept" != - ] && least=$((kept * 1000))
  continues_to_the_end "$name-continued" "$folder" "$least"
  end_case
}

faults_group() {
  make_sessions
  local name session kept limit moment
  while read -r name session kept limit moment; do
    [ -z "$name" ] || [ "${name:0:1}" = '#' ] && continue
    [[ $name =~ ${PROGRESS_CASES:-.} ]] || continue
    start_case "$name" faults_case "$name" "$session" "$kept" "$limit" "$moment"
  done <<'EOF'
# name                  session kept  file-size limit:     the crash: CALL:FILE:N:WHEN:SIGNAL
#                               (s)   KiB (:ignored, a     (@ the continuation's recording),
#                                     write past it fails; - for none
#                                     else it ends the game;
#                                     full: a full device)
catchup_segv            100     -     -                    fflush:@:51:AFTER:SEGV
catchup_abrt            100     -     -                    rename:@:1:BEFORE:ABRT
catchup_abrt_synced     100     -     -                    fsync:@:1:AFTER:ABRT
play_segv               100     105   -                    fsync:session.replay:5:AFTER:SEGV
play_abrt               150     151   -                    fflush:session.replay:2:BEFORE:ABRT
new_game_abrt           new     8     -                    fsync:session.replay:8:AFTER:ABRT
new_game_segv_at_start  new     0     -                    rename:@:1:AFTER:SEGV
disk_full_catchup       100     -     4:ignored            -
no_room_at_all          100     -     full                 -
disk_full_catchup_late  150     -     7:ignored            -
disk_full_ends_catchup  100     -     4                    -
disk_full_playing       100     -     6:ignored            -
disk_full_ends_playing  100     -     6                    -
disk_full_new_game      new     disk  1:ignored            -
EOF
  finish_cases
}

# ---------------------------------------------------------------------------------------------
# The Windows build under Wine

windows_group() {
  # Settings beside the program (portable), the focus pause on: each case keeps its session in
  # a folder of its own.
  printf '[display]\npause_on_focus_loss = 1\n[game]\nlanguage = ru\n' >"$run_dir/settings.ini"
  PROGRESS_WORKERS=1 PROGRESS_CASES=${PROGRESS_CASES:-^(menu_killed_after|key_capture|window_closed_in_menu|menu_quit|f12)$} \
    live_group
  # Killed from outside (no hooks reach into Wine) at moments spread over the start (counted
  # from the start, or from when the continuation's recording is opened, before the loading),
  # then over the catch-up and play after it (counted from when the recording's header is
  # written, as the catch-up begins); continued at the end.
  make_sessions
  local moment folder=$out/killed
  mkdir -p "$folder"
  cp "$out/s100/session.replay" "$folder/"
  cp "$folder/session.replay" "$out/killed.before"
  # Thirty seconds of play after the catch-up: the game plays on, it does not end.
  route_part 100000 130000 >"$out/killed-input.replay"
  for moment in start+0.1 start+0.3 opened+0 opened+0.05 header+0 header+0.002 header+0.004 \
                header+0.006 header+0.008 header+0.01 header+0.015 header+0.02 header+0.03 \
                header+0.06 header+0.1 header+0.3; do
    begin_case "killed_at_$moment"
    rm -f "$folder/session.replay.new"
    # A process group of its own, killed whole: Wine may not have made the game's process yet.
    setsid env -u DISPLAY VEXOR_HEADLESS=1 VEXOR_REPLAY="$out/killed-input.replay" \
      VEXOR_SESSION_DIR="$folder" VEXOR_CONTINUE=1 "${command[@]}" 2>>"$folder.stderr" &
    game=$!
    local when=${moment%+*} _
    for _ in $(seq 1 5000); do
      case $when in
      opened) [ -e "$folder/session.replay.new" ] && break ;;
      header) [ -s "$folder/session.replay.new" ] && break ;;
      *) break ;;
      esac
      sleep 0.002
    done
    sleep "${moment#*+}"
    kill -KILL -- -$game 2>/dev/null || true
    wait $game 2>/dev/null || true
    game=
    if cmp -s "$folder/session.replay" "$out/killed.before"; then
      echo "progress: killed at $moment s: the session as it was"
    elif holds_seconds "$folder" "$out/killed.before"; then
      echo "progress: killed at $moment s: the continuation's, $(last_check "$folder/session.replay") ms"
    else
      problem "killed at $moment s, the session lost seconds: $(last_line "$folder/session.replay")"
    fi
    end_case
  done
  begin_case killed_continued
  continues_to_the_end killed-continued "$folder" 100000
  end_case
}

case $group in
pauses) live_group ;;
windows) windows_group ;;
catchup) catchup_group ;;
faults) faults_group ;;
*)
  echo "progress: no group $group"
  exit 2
  ;;
esac
[ $fail -eq 0 ] && echo "progress: $group: every case reached the place where it stopped"
exit $fail
