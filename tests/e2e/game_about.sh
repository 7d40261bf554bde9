#!/usr/bin/env bash
# The game's About box from the keyboard under a real window manager: F1 opens it, F1 inside it
# opens no second one, Esc and Enter close it, and the game's keys steer the brick afterwards,
# those sent with no delay after the closing key too.
# Usage: game_about.sh PATH-TO-ZobrelGame
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"

game_title='^Velk Zobrel 1\.0$'

# The leftmost and rightmost columns (0 to 7) that hold pixels of the first level's disc colours
# inside the well, or "none". The well lies inside the ring of wall tiles, whose brightest
# colour is (75, 75, 201), one tile wide on each side of its eight columns.
disc_columns() {
  convert "$1" -depth 8 txt:- | awk '
    NR > 1 {
      split($1, at, "[,:]"); x = at[1] + 0; y = at[2] + 0; c = $2
      if (c == "(75,75,201)") {
        if (left == "" || x < left) left = x; if (x > right) right = x
        if (top == "" || y < top) top = y
      }
      else if (c ~ /^\((255,0,0|255,255,0|0,0,255|0,255,0|255,0,255)\)$/) { xs[n] = x; ys[n++] = y }
    }
    END {
      tile = (right - left + 1) / 10; inner = left + tile
      low = 8; high = -1; upper = 0
      for (i = 0; i < n; i++) {
        column = int((xs[i] - inner) / tile)
        if (xs[i] >= inner && column < 8) {
          if (column < low) low = column; if (column > high) high = column
          if (ys[i] < top + 9 * tile) upper = 1
        }
      }
      if (high < 0) print "none"; else print low, high, upper
    }'
}
# True while a brick falls in the upper half of the well, above the two that have landed.
brick_falling() {
  local columns
  import -window "$game" "$work/falling.png"
  read -r -a columns < <(disc_columns "$work/falling.png")
  [ "${columns[2]:-0}" = 1 ]
}
brick_in_well() {
  import -window "$game" "$work/well.png"
  [ "$(disc_columns "$work/well.png")" != none ]
}

# Opens the About box with F1, checks that a second F1 opens no other, closes it with the key.
about_round() {
  focus "$game" || fail "the game did not take the focus"
  xdotool key F1
  appears '^About$' || fail "F1 opened no About box"
  focus "$(only_window '^About$')" || fail "the About box did not take the focus"
  xdotool key F1
  sleep 0.4
  [ "$(window_count '^About$')" -eq 1 ] || fail "F1 in the About box opened another"
  xdotool key "$1"
  vanishes '^About$' || fail "$1 did not close the About box"
  focus "$game" || fail "the game did not take the focus back after $1"
}

# Moves the falling brick all the way to one side, where it must then be, and drops it.
steer() {
  local key=$1 side=$2 want=$3
  xdotool key --delay 40 "$key" "$key" "$key" "$key" "$key" "$key"
  sleep 0.2
  import -window "$game" "$work/steered.png"
  local columns
  read -r -a columns < <(disc_columns "$work/steered.png")
  [ "${columns[$side]:-}" = "$want" ] ||
    fail "after $key the discs lie in columns ${columns[*]}, not out to $want"
  xdotool key space
}

cd "$work/run"
start_program "$program" game "$game_title"
game_pid=$started_pid game=$started_window

about_round Escape
# Start: the first brick enters a second later.
width="$(xdotool getwindowgeometry --shell "$game" | sed -n 's/^WIDTH=//p')"
xdotool mousemove --window "$game" $((width - 61)) 29 click 1
wait_for brick_in_well || fail "Start brought no brick"
steer Left 0 0
about_round Return
sleep 1.2
steer Right 1 7

# Keys sent with no delay after the key that closes the box all reach the game: the next brick
# goes all the way to the left. It has to be in the well first: on a slow machine it comes in
# more than a second after the landing.
sleep 1.2
wait_for brick_falling || fail "no brick came in after the second landing"
focus "$game" || fail "the game did not take the focus"
xdotool key F1
appears '^About$' || fail "F1 opened no About box"
focus "$(only_window '^About$')" || fail "the About box did not take the focus"
xdotool key --delay 0 Return Left Left Left Left Left Left Left Left
vanishes '^About$' || fail "Enter did not close the About box"
sleep 0.3
import -window "$game" "$work/after.png"
read -r -a columns < <(disc_columns "$work/after.png")
[ "${columns[0]:-}" = 0 ] ||
  fail "keys sent right after the About box closed were lost: the discs lie in ${columns[*]}"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
echo "game About box end-to-end: ok"
