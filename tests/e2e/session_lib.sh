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
