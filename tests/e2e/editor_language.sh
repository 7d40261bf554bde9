#!/usr/bin/env bash
# The editor in Korean on a Russian layout, under openbox with real keys: its accelerators by
# the positions of their letters (Ctrl+S, Ctrl+O), and the toolkit's own texts in Korean (the
# button of the message of a failed save, the buttons of the file dialog), read over AT-SPI.
# Usage: editor_language.sh PATH-TO-ZobrelCustomizer
set -euo pipefail
[ -n "${ZOBREL_PRIVATE_BUS:-}" ] || exec env ZOBREL_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"
# shellcheck source=atspi_session.sh
. "$here/atspi_session.sh"

frame_title='^Velk Zobrel Customizer 1\.0 - '
box_title='^Velk Zobrel Customizer 1\.0$'
# The X key codes of the S and O keys, whatever the layout gives there.
s_key=39
o_key=32

cd "$work/run"
# The messages' language alone says Korean; the C library need not have the Korean locale.
env -u LC_ALL LANG=ko_KR.UTF-8 "$program" >"$work/editor.log" 2>&1 &
editor_pid=$!
session_pids+=("$editor_pid")
appears "$frame_title" || fail "no editor window"
frame="$(only_window "$frame_title")"
focus "$frame" || fail "the editor did not take the focus"
tree expect ZobrelCustomizer 30 'push button|Save|showing' || fail "the editor is not on the bus"

setxkbmap ru || fail "setxkbmap ru failed"
# A changed field, and the pack's name taken by a folder: the save fails and says so.
mkdir VelkZobrel.ini
xdotool type --delay 40 m
xdotool key "ctrl+$s_key"
appears "$box_title" || fail "Ctrl+S on the Russian layout showed no message of the failed save"
focus "$(only_window "$box_title")" || fail "the message did not take the focus"
tree expect ZobrelCustomizer 10 'push button|확인|showing' ||
  fail "the message's button is not Korean"
xdotool key Return
vanishes "$box_title" || fail "Enter did not close the message"
focus "$frame" || fail "the editor did not take the focus back"

xdotool key "ctrl+$o_key"
open_title='^Open Velk Zobrel Language Pack File$'
appears "$open_title" || fail "Ctrl+O on the Russian layout opened no file dialog"
focus "$(only_window "$open_title")" || fail "the file dialog did not take the focus"
tree expect ZobrelCustomizer 10 'push button|열기\(O\)|showing' 'push button|취소|showing' ||
  fail "the file dialog's buttons are not Korean"
xdotool key Escape
vanishes "$open_title" || fail "Esc did not close the file dialog"

focus "$frame" || fail "the editor did not take the focus back after the file dialog"
# The menu's access keys are the toolkit's, by the letter typed: the Russian layout has none of
# them, and a key that the layout lacks is only typed while the key map is changed for it.
setxkbmap us || fail "setxkbmap us failed"
file_menu x
expect_exit "$editor_pid" "the editor after File > Exit"
echo "editor language end-to-end: ok"
