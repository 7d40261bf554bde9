#!/usr/bin/env bash
# End-to-end run of the game on a Wayland compositor. Weston (pixman renderer) runs as a window
# on a virtual X display, so xdotool types into it as a keyboard would, and weston hands the
# keys to the game; the game itself has no X display and runs on Wayland only. Checks the app id
# and the title the game gives its window, a real key press moving the falling brick, the pixels
# the compositor captures (opaque, the well's white and wall exact), and exit code 0 after the
# window is closed through its title bar. Then the editor on the same compositor: its app id, the
# keyboard back after the About box (F1, Enter, then Alt+F opens the File menu), and exit code 0
# after File, Exit typed on the keyboard.
# Usage: game_wayland.sh PATH-TO-ZobrelGame PATH-TO-ZobrelCustomizer
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/weston.log" ] && tail -n 20 "$work/weston.log" >&2
    exit 1
}

# shellcheck source=display.sh
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
wait_for() { poll_for 30 "$@"; }

game=$(realpath "$1")
editor=$(realpath "$2")
work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
        wait "${pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
mkdir "$work/home" "$work/cwd"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset WAYLAND_DISPLAY

start_display 1024x900x24 pids || fail "Xvfb did not start"

# --debug lets weston-screenshooter read the output back.
socket=zobrel-e2e
weston --backend=x11-backend.so --use-pixman --socket="$socket" --width=900 --height=860 \
    --idle-time=0 --debug --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"
compositor=$(timeout 20 xdotool search --sync --class '^Weston Compositor$' | head -n 1) ||
    fail "weston's window did not appear"
xdotool windowfocus --sync "$compositor"
# Weston follows the pointer once it has entered its window: from outside (the virtual screen is
# larger than weston's window) into it.
xdotool mousemove 1010 890
sleep 0.2
xdotool mousemove --window "$compositor" 450 430

# Starts a program on Wayland only; the client side of the protocol is logged, to read the app
# id and the title it sends.
start_on_wayland() {
    (cd "$work/cwd" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
        WAYLAND_DEBUG=client LANG=C.UTF-8 LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy \
        "$1" >"$2" 2>&1) &
}
# Waits for the program to end and checks that it ended with 0.
expect_exit_zero() {
    timeout 20 tail --pid="$1" -f /dev/null || fail "$3 did not end after its window was closed"
    local rc=0
    wait "$1" || rc=$?
    [ "$rc" -eq 0 ] ||
        fail "$3: exit code $rc after a normal close, expected 0: $(grep -v '^\[' "$2" | tail -n 20)"
}

start_on_wayland "$game" "$work/game.log"
game_pid=$!
pids+=("$game_pid")

wait_for grep -q 'set_app_id("io.zobrel.Game")' "$work/game.log" ||
    fail "no app id io.zobrel.Game: $(grep -m 5 -e set_app_id -e error "$work/game.log")"
grep -q 'set_title("Velk Zobrel 1.0")' "$work/game.log" ||
    fail "no title: $(grep -m 5 set_title "$work/game.log")"

shot() {
    # The compositor's own capture of its output, in a folder of its own (named by the second).
    local folder
    folder=$(mktemp -d -p "$work")
    (cd "$folder" && WAYLAND_DISPLAY="$socket" timeout 20 weston-screenshooter >/dev/null 2>&1) ||
        fail "weston-screenshooter failed"
    mv "$folder"/*.png "$1"
    rmdir "$folder"
}

# The wall tiles' brightest ring (75, 75, 201): its bounding box locates the well.
wall_box() {
    convert "$1" -fill black +opaque 'rgb(75,75,201)' -format '%@' info: 2>/dev/null
}
well_shown() {
    shot "$work/first.png"
    [[ "$(wall_box "$work/first.png")" != 0x0* ]]
}
wait_for well_shown || fail "the game's well did not appear"
sleep 0.5
shot "$work/first.png"
IFS='x+' read -r wall_w wall_h wall_x wall_y <<<"$(wall_box "$work/first.png")"
echo "well's wall ring at ${wall_w} x ${wall_h} +${wall_x} +${wall_y}"
if [ "$wall_w" -lt 300 ] || [ "$wall_h" -lt 500 ]; then fail "the well is not whole"; fi

# The inside of the well, between the ring's columns and rows.
well_inside="$((wall_w - 50))x$((wall_h - 50))+$((wall_x + 25))+$((wall_y + 25))"
# The leftmost column of the falling brick's discs inside the well, or none.
brick_left() {
    convert "$1" -crop "$well_inside" +repage -depth 8 txt:- |
        awk -F'[,:]' '/#(FF0000|FFFF00|0000FF|00FF00|FF00FF) / { if (min == "" || $1 < min) min = $1 }
                      END { print (min == "" ? "none" : min) }'
}
count_colour() {
    convert "$1" -crop "$well_inside" +repage -depth 8 -format %c histogram:info:- |
        awk -v want="($2)" '{ gsub(/ /, "", $2); if ($2 == want) { sub(":", "", $1); n += $1 } }
                            END { print n + 0 }'
}

# Start, at the top of the control column beside the well's top right corner.
xdotool mousemove --window "$compositor" $((wall_x + wall_w + 74)) $((wall_y - 3)) click 1
before=none
for _ in $(seq 30); do
    sleep 0.2
    shot "$work/before.png"
    before=$(brick_left "$work/before.png")
    [ "$before" != none ] && break
done
[ "$before" != none ] || fail "no brick fell after Start"
xdotool key --delay 80 Left Left Left
# Three columns of 40 pixels; a slow machine (the sanitizer build) may take a moment.
moved() {
    shot "$work/after.png"
    after=$(brick_left "$work/after.png")
    [ "$after" != none ] && [ "$after" -le $((before - 100)) ]
}
for _ in $(seq 15); do
    sleep 0.2
    moved && break
done
echo "the brick's left edge: $before before the key presses, $after after"
if [ "$after" = none ] || [ "$after" -gt $((before - 100)) ]; then
    fail "three presses of Left did not move the brick three columns left"
fi

# What the compositor shows is opaque and exact: white empty cells, the wall's ring.
[ "$(identify -format '%[opaque]' "$work/after.png")" = true ] ||
    fail "the captured pixels are not opaque"
white=$(count_colour "$work/after.png" "255,255,255")
echo "white pixels inside the well: $white"
[ "$white" -ge 100000 ] || fail "the well's empty cells are not white ($white pixels)"

# The close button of the title bar that Qt draws on Wayland, with the pointer resting on it
# before the click. Now and then Qt 6.4's Wayland platform, tearing down after the window is
# gone, waits with its event thread in wl_display_read_events until the compositor sends more:
# a further click has been seen to end that wait, so up to three are given.
xdotool mousemove --window "$compositor" $((wall_x + wall_w + 122)) $((wall_y - 48))
for _ in 1 2 3; do
    sleep 0.3
    xdotool click 1
    timeout 5 tail --pid="$game_pid" -f /dev/null && break
done
expect_exit_zero "$game_pid" "$work/game.log" "the game"
echo "the game: app id, title, keys, opaque pixels and exit code 0 on Wayland"

start_on_wayland "$editor" "$work/editor.log"
editor_pid=$!
pids+=("$editor_pid")
wait_for grep -q 'set_app_id("io.zobrel.Customizer")' "$work/editor.log" ||
    fail "no app id io.zobrel.Customizer: $(grep -m 5 -e set_app_id -e error "$work/editor.log")"
wait_for grep -q 'wl_surface@[0-9]*.commit()' "$work/editor.log" || fail "the editor showed nothing"

# The keyboard after the About box: F1, Enter, then the first Alt+F opens the File menu (a
# popup surface) and X in it ends the editor. The compositor tells the client which surface has
# the keyboard (wl_keyboard.enter); weston hands it back to the frame only once its fade-out of
# the closed box has ended, and keys pressed before then reach no program, so the run waits for
# that hand-over and for nothing else.
in_log() { grep -c -e "$1" "$work/editor.log" || true; }
more_in_log() { wait_for sh -c "[ \$(grep -c -e '$1' '$work/editor.log') -gt $2 ]"; }
wait_for grep -q 'wl_keyboard@[0-9]*\.enter(' "$work/editor.log" || fail "the editor got no keyboard"
frame_surface=$(grep -m 1 -o 'wl_keyboard@[0-9]*\.enter([0-9]*, wl_surface@[0-9]*' "$work/editor.log" |
    grep -o 'wl_surface@[0-9]*')
frame_enter="wl_keyboard@[0-9]*\.enter([0-9]*, $frame_surface,"
enters=$(in_log 'wl_keyboard@[0-9]*\.enter(')
xdotool key F1
more_in_log 'set_title("About")' 0 || fail "F1 opened no About box"
more_in_log 'wl_keyboard@[0-9]*\.enter(' "$enters" || fail "the About box got no keyboard"
frame_enters=$(in_log "$frame_enter")
closed=$(in_log 'xdg_toplevel@[0-9]*\.destroy()')
xdotool key Return
more_in_log 'xdg_toplevel@[0-9]*\.destroy()' "$closed" || fail "Enter did not close the About box"
more_in_log "$frame_enter" "$frame_enters" || fail "the editor did not get the keyboard back"
# Held as a hand holds them, the keys go up once the compositor has answered the menu's popup: a
# popup whose grab names a press older than the latest key event is dismissed at once.
popups=$(in_log 'xdg_popup@[0-9]*\.configure(')
xdotool keydown alt+f
opened=0
more_in_log 'xdg_popup@[0-9]*\.configure(' "$popups" || opened=$?
xdotool keyup f alt
[ "$opened" -eq 0 ] || fail "the first Alt+F after the About box opened no menu"
xdotool key x
expect_exit_zero "$editor_pid" "$work/editor.log" "the editor"
echo "the editor: app id, the keyboard back after the About box, exit code 0 on Wayland"
echo "PASS"
