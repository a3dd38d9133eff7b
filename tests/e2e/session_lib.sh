# Shared by the end-to-end scripts that stop the game from outside (sourced, not run).

# Sends signal $1 to process $2 and all its descendants, deepest first (a command may wrap the
# game: Wine's is its child).
kill_tree() {
  local child
  for child in $(pgrep -P "$2" || true); do kill_tree "$1" "$child"; done
  kill "$1" "$2" 2>/dev/null || true
}

# Kills the game of process $1 once its session recording $2 holds the check of ms $3; $4 names
# the test in what it says. Fails the script when the game ends first or the session does not
# get there in 600 s.
kill_when_session_holds() {
  local pid=$1 session=$2 ms=$3 who=$4
  local deadline=$((SECONDS + 600))
  until grep -q "^$ms check " "$session" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || {
      echo "$who: the game ended before it was killed"
      exit 1
    }
    if [ $SECONDS -gt $deadline ]; then
      kill_tree -KILL "$pid"
      echo "$who: the session did not reach $((ms / 1000)) s in 600 s"
      exit 1
    fi
    sleep 0.05
  done
  kill_tree -KILL "$pid"
  wait "$pid" 2>/dev/null || true
}

# Starts an X server of its own: its process in $xvfb, its display (":N") in $display. Waits
# for it as long as a loaded machine may need, until it has said its number and answers a
# client; false if it has not within 60 s. $1: a file for the number.
start_xvfb() {
  local file=$1
  : >"$file"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 5>"$file" >/dev/null 2>&1 &
  xvfb=$!
  local deadline=$((SECONDS + 60))
  until [ -s "$file" ]; do
    kill -0 "$xvfb" 2>/dev/null && [ $SECONDS -le $deadline ] || return 1
    sleep 0.05
  done
  display=:$(head -n 1 "$file")
  until DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; do
    kill -0 "$xvfb" 2>/dev/null && [ $SECONDS -le $deadline ] || return 1
    sleep 0.05
  done
}

# An X server starts afresh when its last client leaves, and a game that connects while it does
# finds no display (and runs off-screen). x_hold keeps a client of ours on the server of
# $display, from when it has answered until x_release, so that a game started in between finds
# the server there; the server still starts afresh between games, as each case expects.
x_holder=
x_hold() {
  local file deadline=$((SECONDS + 60))
  file=$(mktemp)
  while :; do
    DISPLAY=$display xdotool getmouselocation sleep 600 >"$file" 2>/dev/null &
    x_holder=$!
    until [ -s "$file" ] || ! kill -0 "$x_holder" 2>/dev/null; do sleep 0.02; done
    [ -s "$file" ] && break
    wait "$x_holder" 2>/dev/null || true
    if [ $SECONDS -gt $deadline ]; then
      x_holder=
      rm -f "$file"
      return 1
    fi
  done
  rm -f "$file"
}
x_release() {
  [ -n "$x_holder" ] || return 0
  kill "$x_holder" 2>/dev/null || true
  wait "$x_holder" 2>/dev/null || true
  x_holder=
}
