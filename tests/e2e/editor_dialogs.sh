#!/usr/bin/env bash
# The editor used from the keyboard alone under a real window manager: Qt's own file dialogs and
# message boxes and the About box take the keys typed into them, the frame's shortcuts and the
# help key do nothing behind an open dialog, and the first window shows no scroll bars.
# Usage: editor_dialogs.sh PATH-TO-ZobrelCustomizer
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"

frame_title='^Velk Zobrel Customizer 1\.0 - '
dialog_title='^Open Velk Zobrel Language Pack File$'
box_title='^Velk Zobrel Customizer 1\.0$'

# Number of colours in a part of a picture: WIDTHxHEIGHT+X+Y.
colours() { convert "$1" -crop "$2" +repage -format %k info:; }

# The frame's shortcuts and the help key, pressed into the dialog that has the keyboard; then
# nothing behind it may have changed: one such dialog, no About box, no pack saved or emptied.
press_frame_keys() {
  local title=$1
  xdotool key --delay 80 ctrl+n ctrl+s ctrl+o F1
  sleep 0.5
  [ "$(window_count "$title")" -eq "${2:-1}" ] || fail "a second dialog opened behind $title"
  [ "$(window_count '^About$')" -eq 0 ] || [ "$title" = '^About$' ] ||
    fail "the About box opened behind $title"
  [ "$title" = "$dialog_title" ] || [ "$(window_count "$dialog_title")" -eq 0 ] ||
    fail "a file dialog opened behind $title"
  [ ! -e VelkZobrel.ini ] || fail "Ctrl+S saved behind $title"
}

cd "$work/run"
start_program "$program" editor "$frame_title"
editor_pid=$started_pid frame=$started_window
focus "$frame" || fail "the editor did not take the focus"

# The first window: the form fits, so no scroll bar is drawn along its right or bottom edge.
sleep 0.5
import -window "$frame" "$work/first.png"
read -r width height < <(identify -format '%w %h\n' "$work/first.png")
[ "$(colours "$work/first.png" "8x$((height / 3))+$((width - 12))+$((height / 3))")" -eq 1 ] ||
  fail "the first window shows a vertical scroll bar"
[ "$(colours "$work/first.png" "$((width / 3))x6+$((width / 3))+$((height - 34))")" -eq 1 ] ||
  fail "the first window shows a horizontal scroll bar"

# A click into the Start field, the second row: below the menu bar and toolbar (49 pixels) and
# the form's 2-pixel edge, the row's field spans x 110 to 460 and y 55 to 80 of the form.
xdotool mousemove --window "$frame" 200 $((49 + 2 + 67)) click 1
sleep 0.2
xdotool type --delay 40 Go

# Open, its frame keys, then Esc.
xdotool key ctrl+o
appears "$dialog_title" || fail "Ctrl+O opened no file dialog"
focus "$(only_window "$dialog_title")" || fail "the Open dialog did not take the focus"
press_frame_keys "$dialog_title"
xdotool key Escape
vanishes "$dialog_title" || fail "Esc did not cancel the Open dialog"
# The typed text survived Ctrl+N, and Ctrl+S works again.
focus "$frame" || fail "the frame did not take the focus back"
xdotool key ctrl+s
expect_file VelkZobrel.ini '[VelkZobrel]\r\nSTART=Go\r\n'
rm VelkZobrel.ini

# Save As through the File menu, a new name typed and Enter.
focus "$frame" || fail "the frame did not take the focus back"
open_save_as "$dialog_title"
press_frame_keys "$dialog_title"
xdotool key ctrl+a
xdotool type --delay 40 mypack
xdotool key Return
vanishes "$dialog_title" || fail "Enter did not accept the Save As dialog"
expect_file mypack '[VelkZobrel]\r\nSTART=Go\r\n'
appears "${frame_title}mypack$" || fail "the title does not name mypack"

# Save As onto an existing file: the question is answered with the keyboard.
printf '[Other]\r\nA=1\r\n' >old.ini
focus "$frame" || fail "the frame did not take the focus back"
open_save_as "$dialog_title"
xdotool key ctrl+a
xdotool type --delay 40 old.ini
xdotool key Return
wait_for sh -c "[ \$(xdotool search --onlyvisible --name '$dialog_title' | wc -l) -eq 2 ]" ||
  fail "no overwrite question"
press_frame_keys "$dialog_title" 2
xdotool key y
vanishes "$dialog_title" || fail "Y did not answer the overwrite question"
expect_file old.ini '[Other]\r\nA=1\r\n[VelkZobrel]\r\nSTART=Go\r\n'

# A save that fails: the pack's name is now taken by a folder. Enter closes the message.
rm old.ini
mkdir old.ini
focus "$frame" || fail "the frame did not take the focus back"
xdotool key ctrl+s
appears "$box_title" || fail "the failed save showed no message"
focus "$(only_window "$box_title")" || fail "the message did not take the focus"
press_frame_keys "$box_title"
xdotool key Return
vanishes "$box_title" || fail "Enter did not close the message"
[ -d old.ini ] && [ -z "$(ls -A old.ini)" ] || fail "the failed save changed the folder"

# The About box: the frame's keys and F1 again do nothing, Esc and Enter close it.
for closer in Escape Return; do
  focus "$frame" || fail "the frame did not take the focus back"
  xdotool key F1
  appears '^About$' || fail "F1 opened no About box"
  focus "$(only_window '^About$')" || fail "the About box did not take the focus"
  press_frame_keys '^About$'
  xdotool key "$closer"
  vanishes '^About$' || fail "$closer did not close the About box"
done

# File > Exit ends the program with 0.
focus "$frame" || fail "the frame did not take the focus back"
file_menu x
expect_exit "$editor_pid" "the editor after File > Exit"
echo "editor dialogs end-to-end: ok"
