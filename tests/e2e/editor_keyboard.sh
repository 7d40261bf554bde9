#!/usr/bin/env bash
# The editor's keyboard under a real window manager, with nothing but real keys: Tab and
# Shift+Tab into a filled field select its text, so typing replaces it; and after every dialog
# (Save As with its overwrite question answered Yes, the Open dialog cancelled, the message of a
# failed save, the About box) the editor has the keyboard again by itself, its field takes the
# next keys and its menu opens with Alt+F. The run never activates a window for the program: it
# only waits, for a bounded time, for the window that should have the keyboard to get it.
# Usage: editor_keyboard.sh PATH-TO-ZobrelCustomizer
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"

frame_title='^Velk Zobrel Customizer 1\.0 - '
dialog_title='^Open Velk Zobrel Language Pack File$'
box_title='^Velk Zobrel Customizer 1\.0$'

# The one file dialog, once it is up and has the keyboard.
file_dialog_has_keyboard() {
  appears "$dialog_title" || fail "$1 opened no file dialog"
  keyboard_in "$(only_window "$dialog_title")" || fail "the file dialog of $1 did not get the keyboard"
}
# After a dialog has closed: the frame has the keyboard again without being activated.
frame_has_keyboard() {
  keyboard_in "$frame" || fail "the editor did not get the keyboard back after $1"
}
# File > Save As onto a name that exists, typed, and Yes to the question, all by keyboard. With
# a second argument the user first picks the dialog itself (as in a task bar), which the window
# manager remembers in the order it gives the focus back in.
save_as_over() {
  file_menu a
  file_dialog_has_keyboard "File > Save As"
  [ -z "${2:-}" ] || focus "$(only_window "$dialog_title")" || fail "the Save As dialog took no focus"
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return
  wait_for sh -c "[ \$(xdotool search --onlyvisible --name '$dialog_title' | wc -l) -eq 2 ]" ||
    fail "no overwrite question for $1"
  sleep 0.2
  xdotool key y
  vanishes "$dialog_title" || fail "Y did not answer the overwrite question"
}

# The new window gets the keyboard from the window manager, its first field the focus.
start_editor "$program" "$frame_title"

# Tab and Shift+Tab into filled fields: what is typed replaces their text.
xdotool type --delay 40 Old
xdotool key Tab
xdotool type --delay 40 Gone
xdotool key shift+Tab
xdotool type --delay 40 Zob
xdotool key Tab
xdotool type --delay 40 Go
xdotool key ctrl+s
expect_file VelkZobrel.ini '[VelkZobrel]\r\nZOBREL=Zob\r\nSTART=Go\r\n'

# Save As onto an existing file, Yes by keyboard, then the next keys: typed into the field that
# had the focus, and Ctrl+S saves them. A few rounds each way, since the keyboard once came back
# only now and then.
typed=Go
for round in 1 2 3 4 5 6; do
  printf '[Other]\r\nA=%s\r\n' "$round" >"old$round.ini"
  if [ $((round % 2)) -eq 1 ]; then save_as_over "old$round.ini" picked; else save_as_over "old$round.ini"; fi
  frame_has_keyboard "the overwrite question, round $round"
  xdotool type --delay 40 "$round"
  typed="$typed$round"
  xdotool key ctrl+s
  expect_file "old$round.ini" "[Other]\r\nA=$round\r\n[VelkZobrel]\r\nZOBREL=Zob\r\nSTART=$typed\r\n"
done

# The Open dialog cancelled with Esc.
xdotool key ctrl+o
file_dialog_has_keyboard "Ctrl+O"
xdotool key Escape
vanishes "$dialog_title" || fail "Esc did not cancel the Open dialog"
frame_has_keyboard "the Open dialog"
xdotool type --delay 40 o
typed="${typed}o"

# The message of a failed save, closed with Enter: the pack's name is now taken by a folder.
rm old6.ini
mkdir old6.ini
xdotool key ctrl+s
appears "$box_title" || fail "the failed save showed no message"
keyboard_in "$(only_window "$box_title")" || fail "the message did not get the keyboard"
xdotool key Return
vanishes "$box_title" || fail "Enter did not close the message"
frame_has_keyboard "the message"
rmdir old6.ini
xdotool type --delay 40 m
typed="${typed}m"
xdotool key ctrl+s
expect_file old6.ini "[VelkZobrel]\r\nZOBREL=Zob\r\nSTART=$typed\r\n"

# The About box, F1 and Enter: the next Alt+F opens the File menu (its Save As, the file dialog).
xdotool key F1
appears '^About$' || fail "F1 opened no About box"
keyboard_in "$(only_window '^About$')" || fail "the About box did not get the keyboard"
xdotool key Return
vanishes '^About$' || fail "Enter did not close the About box"
frame_has_keyboard "the About box"
file_menu a
file_dialog_has_keyboard "Alt+F after the About box"
xdotool key Escape
vanishes "$dialog_title" || fail "Esc did not cancel the Save As dialog"
frame_has_keyboard "the Save As dialog"

# File > Exit ends the program with 0.
file_menu x
expect_exit "$editor_pid" "the editor after File > Exit"
echo "editor keyboard end-to-end: ok"
