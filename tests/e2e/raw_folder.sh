#!/usr/bin/env bash
# Both programs started in a folder whose name is not UTF-8 (a Latin-1 byte and an encoded
# surrogate): the game reads its pack there, the editor saves there with Ctrl+S and through Qt's
# Save As dialog, and each ends with 0.
# Usage: raw_folder.sh PATH-TO-ZobrelGame PATH-TO-ZobrelCustomizer PATH-TO-close-window-tool
set -euo pipefail
game="$(realpath "$1")"
editor="$(realpath "$2")"
close_window="$(realpath "$3")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=session.sh
. "$here/session.sh"

folder="$work/run/$(printf 'pack\xe9-\xed\xb2\x80')"
mkdir "$folder"
cd "$folder"
printf '[VelkZobrel]\r\nZOBREL=Raw\r\n' >VelkZobrel.ini

# The game's title comes from the pack in its working folder.
"$game" >"$work/game.log" 2>&1 &
game_pid=$!
session_pids+=("$game_pid")
appears '^Raw 1\.0$' || fail "the game did not read the pack in its folder"
"$close_window" "$(only_window '^Raw 1\.0$')"
expect_exit "$game_pid" "the game"

frame_title='^Velk Zobrel Customizer 1\.0 - '
dialog_title='^Open Velk Zobrel Language Pack File$'
start_program "$editor" editor "$frame_title"
editor_pid=$started_pid frame=$started_window
focus "$frame" || fail "the editor did not take the focus"

# Tab from the first field to the Start field, then Ctrl+S: the pack of the working folder.
xdotool key Tab
xdotool type --delay 40 Go
xdotool key ctrl+s
expect_file VelkZobrel.ini '[VelkZobrel]\r\nZOBREL=Raw\r\nSTART=Go\r\n'

# Save As: a name typed into Qt's dialog is a file of the same folder.
open_save_as "$dialog_title"
xdotool key ctrl+a
xdotool type --delay 40 mypack.ini
xdotool key Return
vanishes "$dialog_title" || fail "Enter did not accept the Save As dialog"
expect_file mypack.ini '[VelkZobrel]\r\nSTART=Go\r\n'
appears "${frame_title}mypack\.ini$" || fail "the title does not name mypack.ini"

focus "$frame" || fail "the frame did not take the focus back"
file_menu x
expect_exit "$editor_pid" "the editor"
[ "$(find "$work/run" -mindepth 1 -maxdepth 1 | wc -l)" -eq 1 ] || fail "a file was saved outside the folder"
echo "programs in a folder whose name is not UTF-8: ok"
