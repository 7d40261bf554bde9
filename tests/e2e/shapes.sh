#!/usr/bin/env bash
# The discs' symbols end to end, under Xvfb with openbox and real key presses: the game plays a
# few bricks without and then with --shapes, and each time the well's cells are read from a
# screenshot. Without the option every disc shows the one outlined shape; with it the discs of
# each colour share one pattern of black and white pixels and no two colours share theirs.
# Usage: shapes.sh PATH-TO-ZobrelGame
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1"
source "$here/session.sh"
# The system's Python, as the other runs use.
python=/usr/bin/python3

# A screenshot of the window and the patterns of its well's cells in $work/$2.cells.
read_cells() {
  import -window "$1" "$work/$2.png"
  convert "$work/$2.png" ppm:- | "$python" "$here/cell_shapes.py" >"$work/$2.cells" ||
    fail "the well could not be read ($2)"
}

# Plays five bricks into different columns and leaves the cells' patterns in $work/$1.cells.
play() {
  local name=$1
  shift
  "$game" "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  local window WIDTH HEIGHT
  wait_for only_window '^Velk Zobrel 1\.0$' || fail "the game's window did not appear ($name)"
  window="$(only_window '^Velk Zobrel 1\.0$')"
  focus "$window" || fail "the game's window did not take the keyboard ($name)"
  xdotool key ctrl+n
  # The first brick enters with the first tick, a second after the start.
  sleep 1.5
  for moves in "Left Left Left" "Right Right Right" "Left" "Right" "Left Left"; do
    # shellcheck disable=SC2086
    xdotool key --delay 50 $moves space
    sleep 1.8
  done
  read_cells "$window" "$name"
  local size
  size="$(sed -n 's/^well //p' "$work/$name.cells")"
  if [ "$size" != 400x640 ]; then
    # The frame's layout leaves the well a little smaller than its picture: the window grows
    # until the well shows its picture pixel for pixel.
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool windowsize --sync "$window" $((WIDTH + 400 - ${size%x*})) $((HEIGHT + 640 - ${size#*x}))
    sleep 0.5
    read_cells "$window" "$name"
  fi
  echo "--- $name"
  cat "$work/$name.cells"
  xdotool key ctrl+q
  wait "$pid" || fail "the game ended with $? ($name)"
}

colours() { grep -c ' cells=' "$work/$1.cells"; }
patterns() { sed -n 's/^all patterns=//p' "$work/$1.cells"; }

play plain
[ "$(colours plain)" -ge 2 ] || fail "fewer than two colours landed in the well"
[ "$(patterns plain)" -eq 1 ] || fail "without --shapes the discs differ in more than their colour"

play shapes --shapes
[ "$(colours shapes)" -ge 2 ] || fail "fewer than two colours landed in the well"
if grep ' cells=' "$work/shapes.cells" | grep -qv ' patterns=1$'; then
  fail "the discs of one colour do not all carry the same symbol"
fi
[ "$(patterns shapes)" -eq "$(colours shapes)" ] || fail "two colours carry the same symbol"
echo "PASS"
