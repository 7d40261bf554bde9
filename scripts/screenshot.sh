#!/usr/bin/env bash
# Plays a few bricks of a real game under Xvfb with real key presses and saves a picture of the
# game window: scripts/screenshot.sh [OUTPUT.png] (default docs/screenshot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot.png}")
game=$(realpath "${ZOBREL_GAME:-build/shell/ZobrelGame}")
[ -x "$game" ] || { echo "build the game first: cmake --build --preset default" >&2; exit 1; }

play() {
  "$game" & local pid=$!
  local window
  window=$(xdotool search --sync --name "Velk Zobrel" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The control column: Start at the top right, Sound four rows below it.
  xdotool mousemove $((X + WIDTH - 60)) $((Y + 30)) click 1
  xdotool mousemove $((X + WIDTH - 80)) $((Y + 150)) click 1
  local moves=(Left "Left Left" Right "Right Right" "Right Right Right" Up "Left Up" "")
  for i in $(seq 0 13); do
    sleep 1.2
    # shellcheck disable=SC2086
    xdotool key --delay 60 ${moves[$((i % ${#moves[@]}))]} space
  done
  sleep 1.5
  import -window "$window" "$output"
  kill "$pid"
  wait "$pid" || true
}

if [ "${ZOBREL_INSIDE_XVFB:-}" = 1 ]; then
  cd "$(mktemp -d)"
  play
  exit 0
fi
mkdir -p "$(dirname "$output")"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ZOBREL_INSIDE_XVFB=1 ZOBREL_GAME="$game" \
  xvfb-run -a -s "-screen 0 1024x900x24" "$0" "$output"
echo "wrote $output"
