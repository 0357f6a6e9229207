# Shell functions for the scripts that drive the program's windows on an X display (sourced).

# The window of that title, once it shows (empty after `tries` tenths of a second).
wait_window() {
  local tries=$2 id=""
  while ((tries-- > 0)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
}
