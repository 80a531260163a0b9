# Shared by the screenshot scripts: a temporary work folder, background
# processes ended on exit, a virtual display and waiting for a window.
# Needs Xvfb, xdotool and ImageMagick's import (not part of the test command).
# Source it after `set -euo pipefail`.

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_display GEOMETRY: an Xvfb of that size ("1000x660x24") on :57, made the current display.
start_display() {
  Xvfb :57 -screen 0 "$1" -nolisten tcp &
  pids+=($!)
  sleep 1
  export DISPLAY=:57
}

# wait_for_window NAME-PATTERN [tries]: prints the id of the first window whose
# name matches, waiting 0.2 s between tries; fails when none appears.
wait_for_window() {
  local window="" tries=${2:-50}
  for _ in $(seq "$tries"); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    sleep 0.2
  done
  [[ -n "$window" ]] || { echo "no window named '$1'" >&2; return 1; }
  echo "$window"
}
