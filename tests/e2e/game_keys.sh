#!/usr/bin/env bash
# The game from the keyboard alone under openbox, with real keys on a Russian layout: Ctrl+N
# and P by the positions of N and P start and pause; P held for two seconds toggles once; Tab
# and Shift+Tab reach each button and option of the control column and Space presses or
# switches it. The game's state is read over AT-SPI.
# Usage: game_keys.sh PATH-TO-ZobrelGame
set -euo pipefail
[ -n "${ZOBREL_PRIVATE_BUS:-}" ] || exec env ZOBREL_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"
# shellcheck source=atspi_session.sh
. "$here/atspi_session.sh"

game_title='^Velk Zobrel 1\.0$'
well='canvas|Velk Zobrel 1\.0|showing'
# The X key codes of the N and P keys, whatever the layout gives there.
n_key=57
p_key=33

cd "$work/run"
"$program" >"$work/game.log" 2>&1 &
game_pid=$!
session_pids+=("$game_pid")
appears "$game_title" || fail "no game window"
focus "$(only_window "$game_title")" || fail "the game did not take the focus"
tree expect ZobrelGame 30 "$well|No game running, .*" || fail "the game is not on the bus"

setxkbmap ru || fail "setxkbmap ru failed"
xdotool key "ctrl+$n_key"
tree expect ZobrelGame 10 "$well|Game running, .*" 'push button|Pause|showing' ||
  fail "Ctrl+N on the Russian layout did not start a game"
xdotool key "$p_key"
tree expect ZobrelGame 10 "$well|Game paused, .*" 'push button|Continue|showing' ||
  fail "P on the Russian layout did not pause the game"
xdotool key "$p_key"
tree expect ZobrelGame 10 "$well|Game running, .*" || fail "P on the Russian layout did not continue"

# Held, the key repeats some fifty times; each hold toggles once, so the states alternate.
for want in paused running paused; do
  xdotool keydown "$p_key"
  sleep 2
  xdotool keyup "$p_key"
  tree expect ZobrelGame 10 "$well|Game $want, .*" || fail "P held for 2 s did not leave the game $want"
done

# Paused, no tick takes the keyboard back to the well: Tab goes round the column from the well.
xdotool key Tab Tab Tab space
tree expect ZobrelGame 10 'check box|Grid|checked' || fail "Tab and Space did not switch Grid on"
xdotool key Tab space
tree expect ZobrelGame 10 'check box|Sound|unchecked' || fail "Tab and Space did not switch Sound off"
xdotool key Tab space
tree expect ZobrelGame 10 'check box|Show next brick|unchecked' 'canvas|Next|hidden' ||
  fail "Tab and Space did not switch Show next brick off"
xdotool key shift+Tab space
tree expect ZobrelGame 10 'check box|Sound|checked' 'check box|Grid|checked' \
  'check box|Show next brick|unchecked' || fail "Shift+Tab and Space did not switch Sound back on"
# Past the last box the well, then the buttons: Cancel, Continue.
xdotool key Tab Tab Tab Tab space
tree expect ZobrelGame 10 "$well|Game running, .*" 'push button|Pause|showing' ||
  fail "Tab to Continue and Space did not continue the game"
# The running game's tick gives the well the keyboard back; paused by P there, Tab goes to Cancel.
sleep 1.2
xdotool key "$p_key"
tree expect ZobrelGame 10 "$well|Game paused, .*" || fail "P did not pause the game again"
xdotool key Tab space
tree expect ZobrelGame 10 "$well|No game running, .*" 'push button|Start|showing' ||
  fail "Tab to Cancel and Space did not end the game"

# Ctrl+Q by the position of Q as well.
xdotool key ctrl+24
expect_exit "$game_pid" "the game after Ctrl+Q"
echo "game keys end-to-end: ok"
