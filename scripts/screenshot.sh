#!/usr/bin/env bash
# Plays a few bricks of a real game under Xvfb with real key presses and saves a picture of the
# game window: scripts/screenshot.sh OUTPUT.png, or scripts/screenshot.sh --docs to replace the
# README's docs/screenshot.png. The game runs with a home, runtime and working folder of its own
# under one temporary folder, which goes with the run.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  --docs) output=$(realpath -m docs/screenshot.png) ;;
  "" | -*)
    echo "usage: scripts/screenshot.sh OUTPUT.png | --docs (replaces docs/screenshot.png)" >&2
    exit 2
    ;;
  *) output=$(realpath -m "$1") ;;
esac
game=$(realpath "${ZOBREL_GAME:-build/shell/ZobrelGame}")
[ -x "$game" ] || { echo "build the game first: cmake --build --preset default" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run" "$(dirname "$output")"
mkdir -m 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" QT_QPA_PLATFORM=xcb \
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset WAYLAND_DISPLAY
# shellcheck source=tests/e2e/display.sh
. tests/e2e/display.sh
start_display 1024x900x24 pids || exit 1

cd "$work/run"
"$game" >"$work/game.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Velk Zobrel" | head -n 1) ||
  { echo "the game's window did not appear: $(cat "$work/game.log")" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The control column: Start at the top right, Sound four rows below it.
xdotool mousemove $((X + WIDTH - 60)) $((Y + 30)) click 1
xdotool mousemove $((X + WIDTH - 80)) $((Y + 150)) click 1
moves=(Left "Left Left" Right "Right Right" "Right Right Right" Up "Left Up" "")
for i in $(seq 0 13); do
  sleep 1.2
  # shellcheck disable=SC2086
  xdotool key --delay 60 ${moves[$((i % ${#moves[@]}))]} space
done
sleep 1.5
import -window "$window" "$work/shot.png"
mv "$work/shot.png" "$output"
echo "wrote $output"
