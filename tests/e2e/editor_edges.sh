#!/usr/bin/env bash
# The editor at its edges, under a real window manager with real keys and clicks: a click on the
# main window while the About box is up leaves the keyboard with the box; keys sent with no delay
# as the About box, the failed save's message or Save As's overwrite question closes all reach the
# field, in order (those after N to the question reach the file dialog); a field takes the first
# line of a two-line paste and no more than 259 of 300 typed characters; Edit > Copy chosen with
# Alt+E, C copies the field's selection.
# Usage: editor_edges.sh PATH-TO-ZobrelCustomizer
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"

frame_title='^Velk Zobrel Customizer 1\.0 - '
box_title='^Velk Zobrel Customizer 1\.0$'
dialog_title='^Open Velk Zobrel Language Pack File$'

about_has_keyboard() {
  xdotool key F1
  appears '^About$' || fail "F1 opened no About box"
  keyboard_in "$(only_window '^About$')" || fail "the About box did not get the keyboard"
}

start_editor "$program" "$frame_title"

# A click on the main window behind the About box: the box keeps the keyboard, Esc closes it.
about_has_keyboard
about="$(only_window '^About$')"
xdotool mousemove --window "$frame" 20 200 click 1
sleep 0.5
keyboard_in "$about" || fail "a click on the main window took the keyboard from the About box"
xdotool key Escape
vanishes '^About$' || fail "Esc after the click did not close the About box"
keyboard_in "$frame" || fail "the editor did not get the keyboard back after the About box"

# Keys sent at once after the key that closes the box, a few rounds: none is lost.
typed=
for round in 1 2 3 4; do
  about_has_keyboard
  xdotool key --delay 0 Return a b c d e f g h
  typed="${typed}abcdefgh"
  vanishes '^About$' || fail "Enter did not close the About box, round $round"
  xdotool key ctrl+s
  expect_file VelkZobrel.ini "[VelkZobrel]\r\nZOBREL=$typed\r\n"
done

# The same after Qt's message boxes: the message of a save that fails (the pack's name is taken by
# a folder), closed with Enter, and Save As's question whether to replace the pack, answered Y.
for round in 1 2 3; do
  rm VelkZobrel.ini
  mkdir VelkZobrel.ini
  xdotool key ctrl+s
  appears "$box_title" || fail "the failed save showed no message, round $round"
  keyboard_in "$(only_window "$box_title")" || fail "the message did not get the keyboard"
  xdotool key --delay 0 Return a b c d
  typed="${typed}abcd"
  vanishes "$box_title" || fail "Enter did not close the message, round $round"
  keyboard_in "$frame" || fail "the editor did not get the keyboard back after the message"
  rmdir VelkZobrel.ini
  xdotool key ctrl+s
  expect_file VelkZobrel.ini "[VelkZobrel]\r\nZOBREL=$typed\r\n"

  open_save_as "$dialog_title"
  xdotool key ctrl+a
  xdotool type --delay 40 VelkZobrel.ini
  xdotool key Return
  wait_for sh -c "[ \$(xdotool search --onlyvisible --name '$dialog_title' | wc -l) -eq 2 ]" ||
    fail "no overwrite question, round $round"
  xdotool key --delay 0 y e f g h
  typed="${typed}efgh"
  vanishes "$dialog_title" || fail "Y did not answer the overwrite question, round $round"
  xdotool key ctrl+s
  expect_file VelkZobrel.ini "[VelkZobrel]\r\nZOBREL=$typed\r\n"
done
# Answered N, the question gives the keyboard back to the file dialog: the keys sent with it name
# another pack there and save it.
open_save_as "$dialog_title"
xdotool key ctrl+a
xdotool type --delay 40 VelkZobrel.ini
xdotool key Return
wait_for sh -c "[ \$(xdotool search --onlyvisible --name '$dialog_title' | wc -l) -eq 2 ]" ||
  fail "no overwrite question"
xdotool key --delay 0 n ctrl+a o t h e r period i n i Return
vanishes "$dialog_title" || fail "the keys sent after N did not reach the file dialog"
expect_file other.ini "[VelkZobrel]\r\nZOBREL=$typed\r\n"
appears "${frame_title}other\.ini$" || fail "the title does not name other.ini"
keyboard_in "$frame" || fail "the editor did not get the keyboard back after Save As"

# A two-line paste into the next field: its first line.
xdotool key Tab
printf 'first\nsecond' | xclip -selection clipboard -loops 1 &
sleep 0.3
xdotool key ctrl+v
# 300 characters typed into the one after it: the first 259 stay.
xdotool key Tab
xdotool type --delay 2 "$(printf 'x%.0s' $(seq 300))"
xdotool key ctrl+s
long="$(printf 'x%.0s' $(seq 259))"
expect_file other.ini "[VelkZobrel]\r\nZOBREL=$typed\r\nSTART=first\r\nCANCEL=$long\r\n"

# Edit > Copy by Alt+E, C, with the word "first" selected in its field; pasted into the next.
xdotool key shift+Tab
sleep 0.2
open_menu e
xdotool key c
sleep 0.3
xdotool key Tab Tab
xdotool key ctrl+v
xdotool key ctrl+s
expect_file other.ini "[VelkZobrel]\r\nZOBREL=$typed\r\nSTART=first\r\nCANCEL=$long\r\nPAUSE=first\r\n"

file_menu x
expect_exit "$editor_pid" "the editor after File > Exit"
echo "editor at its edges end-to-end: ok"
