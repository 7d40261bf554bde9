#!/usr/bin/env bash
# The game on a small screen under openbox (1024 x 600, or 1600 x 1200 at scale 2): the frame it
# would have does not fit, so it shrinks to the work area with its title bar on the screen, and
# the well takes what is left.
# Usage: small_screen.sh PATH-TO-ZobrelGame [WIDTH HEIGHT [SCALE]]
set -euo pipefail
program="$(realpath "$1")"
screen_width=${2:-1024}
screen_height=${3:-600}
export QT_SCALE_FACTOR=${4:-1}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export SESSION_SCREEN="${screen_width}x${screen_height}x24"
# shellcheck source=session.sh
. "$here/session.sh"

game_title='^Velk Zobrel 1\.0$'

# The frame's outer rectangle on the screen in its pixels: "left top right bottom", from the client's place
# and size and the frame the window manager draws around it.
frame_rect() {
  local info extents
  info="$(xwininfo -id "$1")" || return 1
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS)" || return 1
  awk -v extents="$extents" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END {
      sub(/.*= */, "", extents); split(extents, e, /, */)
      if (e[3] == "") exit 1
      print x - e[1], y - e[3], x + w + e[2], y + h + e[4]
    }' <<<"$info"
}
inside_screen() {
  local rect
  read -r -a rect < <(frame_rect "$1") || return 1
  [ "${rect[0]}" -ge 0 ] && [ "${rect[1]}" -ge 0 ] && [ "${rect[2]}" -le "$screen_width" ] &&
    [ "${rect[3]}" -le "$screen_height" ]
}

cd "$work/run"
start_program "$program" game "$game_title"
game_pid=$started_pid game=$started_window
wait_for inside_screen "$game" ||
  fail "the frame ($(frame_rect "$game" || echo unknown)) is not inside the $SESSION_SCREEN screen"
read -r -a rect < <(frame_rect "$game")
# As tall as the screen allows: the well stretched to the height left, not a frame left small.
[ $((rect[3] - rect[1])) -ge $((screen_height - 10)) ] ||
  fail "the frame (${rect[*]}) is smaller than it needs to be"
echo "frame on the $SESSION_SCREEN screen at scale $QT_SCALE_FACTOR: ${rect[*]}"

# The well plays in what is left: Start, and the first brick falls.
width="$(xdotool getwindowgeometry --shell "$game" | sed -n 's/^WIDTH=//p')"
xdotool mousemove --window "$game" $(((width / QT_SCALE_FACTOR - 61) * QT_SCALE_FACTOR)) \
  $((29 * QT_SCALE_FACTOR)) click 1
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
xdotool key ctrl+q
expect_exit "$game_pid" "the game after Ctrl+Q"
echo "small screen end-to-end: ok"
