#!/usr/bin/env bash
# Both programs read over AT-SPI as a screen reader reads them: roles, names, descriptions and
# showing states of their frames, dialogs and controls. Then the game is started, paused,
# continued and closed with the desktop's game keys, pressed for real, and its tree follows:
# whatever has the keyboard reads as the game and tells the well, at start-up and after the
# About box, and the well tells the falling brick after a landing and the end of the game.
# Runs on a private D-Bus session with its own accessibility bus, under openbox.
# Usage: accessibility.sh PATH-TO-ZobrelGame PATH-TO-ZobrelCustomizer
set -euo pipefail

# A session bus of the run's own: no desktop session is needed and none is disturbed.
if [ -z "${ZOBREL_PRIVATE_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null ||
    { echo "FAILED: dbus-run-session is missing (Debian package dbus-daemon)" >&2; exit 1; }
  exec env ZOBREL_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
fi

game="$(realpath "$1")"
editor="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"
# shellcheck source=atspi_session.sh
. "$here/atspi_session.sh"

game_title='^Velk Zobrel 1\.0$'
well='canvas|Velk Zobrel 1\.0|showing'
controls_named='frame,dialog,push button,check box,label,text,canvas,status bar'

cd "$work/run"
start_program "$game" game "$game_title"
game_pid=$started_pid frame=$started_window
focus "$frame" || fail "the game did not take the focus"

tree expect ZobrelGame 30 --named "$controls_named" \
  'frame|Velk Zobrel 1\.0|showing' "$well|No game running, Score: 0" 'canvas|Next|showing' \
  'push button|Start|showing' 'push button|Cancel|hidden' 'push button|Pause|hidden' \
  'push button|Continue|hidden' 'check box|Grid|showing' 'check box|Sound|showing' \
  'check box|Show next brick|showing' 'label|Score: 0|showing' 'label|Next|showing' \
  'status bar|Ready|showing' || fail "the game's window reads wrong over AT-SPI"
tree expect ZobrelGame 10 'canvas|Velk Zobrel 1\.0|focused|No game running, Score: 0' ||
  fail "what has the keyboard at start-up does not read as the game"

xdotool key ctrl+n
tree expect ZobrelGame 10 "$well|Game running, Score: 0, level 1.*" 'push button|Start|hidden' \
  'push button|Cancel|showing' 'push button|Pause|showing' 'push button|Continue|hidden' \
  'status bar|Start|showing' || fail "Ctrl+N did not start a game"
xdotool key p
tree expect ZobrelGame 10 "$well|Game paused, Score: 0, level 1.*" 'push button|Pause|hidden' \
  'push button|Continue|showing' 'status bar|Pause|showing' || fail "P did not pause the game"
xdotool key p
tree expect ZobrelGame 10 "$well|Game running, Score: 0, level 1.*" 'push button|Pause|showing' \
  'push button|Continue|hidden' || fail "P did not continue the game"
xdotool key Pause
tree expect ZobrelGame 10 "$well|Game paused, Score: 0, level 1.*" 'push button|Continue|showing' ||
  fail "the Pause key did not pause the game"
xdotool key Pause
tree expect ZobrelGame 10 "$well|Game running, Score: 0, level 1.*" 'push button|Pause|showing' ||
  fail "the Pause key did not continue the game"

# The About box reads as a dialog and keeps its own keys: P there pauses nothing.
xdotool key F1
appears '^About$' || fail "F1 opened no About box"
focus "$(only_window '^About$')" || fail "the About box did not take the focus"
tree expect ZobrelGame 10 --named "$controls_named" 'dialog|About|showing' \
  'push button|OK|showing' || fail "the game's About box reads wrong over AT-SPI"
xdotool key p Escape
vanishes '^About$' || fail "Esc did not close the About box"
focus "$frame" || fail "the game did not take the focus back"
tree expect ZobrelGame 10 "$well|Game running, .*" 'push button|Pause|showing' ||
  fail "P in the About box reached the game"
tree expect ZobrelGame 10 'canvas|Velk Zobrel 1\.0|focused|Game running, .*' ||
  fail "what has the keyboard after the About box does not read as the game"

# Bricks dropped into the entry column: after a landing the well tells the next falling brick,
# and once a brick cannot enter, the end of the game.
colour='[a-z]+'
brick="$colour, $colour, $colour"
xdotool key space
tree expect ZobrelGame 10 "$well|([0-9]+ removed, )?Game running, Score: [0-9]+, level 1, brick $brick in column 4, next brick $brick" ||
  fail "after a landing the well does not tell the falling and the next brick"
for _ in $(seq 30); do
  tree expect ZobrelGame 2 "$well|Game over, Score: [0-9]+, level [0-9]+" >/dev/null 2>&1 && break
  xdotool key space
done
tree expect ZobrelGame 5 "$well|Game over, Score: [0-9]+, level [0-9]+" 'push button|Start|showing' ||
  fail "the end of the game is not told"

xdotool key ctrl+q
expect_exit "$game_pid" "the game after Ctrl+Q"

editor_title='^Velk Zobrel Customizer 1\.0 - '
start_program "$editor" editor "$editor_title"
editor_pid=$started_pid frame=$started_window
focus "$frame" || fail "the editor did not take the focus"
# Each of the eleven fields by the label before it.
fields=()
for label in 'Velk Zobrel' Start Cancel Pause Continue Grid Sound ShowNext Score Next Error; do
  fields+=("text|$label|showing")
done
tree expect ZobrelCustomizer 30 --named "$controls_named" \
  'frame|Velk Zobrel Customizer 1\.0 - VelkZobrel\.ini|showing' 'menu item|File|showing' \
  'push button|Save|showing' 'status bar|Ready|showing' "${fields[@]}" ||
  fail "the editor's window reads wrong over AT-SPI"

xdotool key F1
appears '^About$' || fail "F1 opened no About box in the editor"
focus "$(only_window '^About$')" || fail "the editor's About box did not take the focus"
tree expect ZobrelCustomizer 10 --named "$controls_named" 'dialog|About|showing' \
  'push button|OK|showing' || fail "the editor's About box reads wrong over AT-SPI"
xdotool key Escape
vanishes '^About$' || fail "Esc did not close the editor's About box"
focus "$frame" || fail "the editor did not take the focus back"

# The File menu opened from the keyboard: its items read by their names, their keys apart.
xdotool key alt+f
tree expect ZobrelCustomizer 10 --named "$controls_named,menu item" 'menu item|New|showing' \
  'menu item|Open\.\.\.|showing' 'menu item|Save|showing' 'menu item|Save As\.\.\.|showing' ||
  fail "the editor's File menu reads wrong over AT-SPI"
xdotool key Escape Escape
focus "$frame" || fail "the editor did not take the focus back from its menu"
xdotool key alt+F4
expect_exit "$editor_pid" "the editor after Alt+F4"
echo "both programs read right over AT-SPI, and the game's keys work"
