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
