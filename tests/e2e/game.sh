#!/usr/bin/env bash
# End-to-end run of the game under a virtual X display: start it, press Start, play a few bricks
# with real key presses, check the well in a screenshot, close the window and check the exit
# code. Then start it without any display and check that it fails with 1 and a message.
# Usage: game.sh PATH-TO-ZobrelGame PATH-TO-close-window-tool
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Inside the virtual display, once it answers.
play_session() {
    # shellcheck source=display.sh
    . "$(dirname "${BASH_SOURCE[0]}")/display.sh"
    poll_for 30 display_answers || fail "display $DISPLAY does not answer"
    cd "$work"
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
    local pid=$!

    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velk Zobrel 1\.0$' | head -1) ||
        fail "the game's window did not appear"
    sleep 1
    local width
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')

    # The Start button is the top of the control column: 88 x 25 pixels, 15 in from the main
    # window's right and top edges, inside its 2-pixel client edge.
    xdotool mousemove --window "$window" $((width - 61)) 29 click 1
    # The first brick enters with the first tick, a second after Start.
    sleep 1.6
    for moves in "Left Left Left" "Right Right Right" "Left" "Right Right Right Right"; do
        # shellcheck disable=SC2086
        xdotool key --delay 60 $moves space
        # The landing plays out (sounds included); the next brick enters a second later.
        sleep 2.4
    done

    import -window "$window" "$work/well.png"
    kill -0 "$pid" 2>/dev/null || fail "the game ended by itself: $(cat "$work/game.log")"

    "$close_window" "$window"
    local rc=0
    timeout 20 tail --pid="$pid" -f /dev/null || fail "the game did not end after its window was closed"
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc after a normal close, expected 0: $(cat "$work/game.log")"
    echo "$work/well.png"
}

count_colour() {
    # Number of pixels of exactly that colour ("r,g,b") in the picture.
    convert "$1" -depth 8 -format %c histogram:info:- |
        awk -v want="($2)" '{ gsub(/ /, "", $2); if ($2 == want) { sub(":", "", $1); n += $1 } }
                            END { print n + 0 }'
}

game=$1
close_window=$2

# The script runs itself again inside the virtual display for the session.
if [ "${3:-}" = "--inside" ]; then
    work=$4
    play_session
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A home, configuration and runtime folder of the run's own, gone with it.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_RUNTIME_DIR="$work/runtime"

shot=$(xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24 -noreset' \
    "$0" "$game" "$close_window" --inside "$work") || fail "the game session failed"

# The picture: the well's 48 wall tiles (their brightest ring is (75, 75, 201)), white empty
# cells, and the landed bricks in the disc colours of the first level.
wall=$(count_colour "$shot" "75,75,201")
white=$(count_colour "$shot" "255,255,255")
discs=0
for colour in "255,0,0" "255,255,0" "0,0,255" "0,255,0" "255,0,255"; do
    discs=$((discs + $(count_colour "$shot" "$colour")))
done
echo "wall ring pixels: $wall, white pixels: $white, disc pixels: $discs"
[ "$wall" -ge 1500 ] || fail "the wall ring is missing from the well ($wall pixels)"
[ "$white" -ge 100000 ] || fail "the well's empty cells are missing ($white white pixels)"
# Four bricks of three cells landed; whatever runs they made, more than the preview's three
# shrunken discs remain in the well.
[ "$discs" -ge 3000 ] || fail "the landed bricks are missing from the well ($discs disc pixels)"

# Without any display the game cannot make its window: exit code 1 and a message.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy \
    "$game" >"$work/nodisplay.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc without a display, expected 1"
last=$(tail -n 1 "$work/nodisplay.log")
[ "$last" = "$(basename "$game"): cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)" ] ||
    fail "without a display the last line is not the game's own: $(cat "$work/nodisplay.log")"
echo "without a display: exit code 1, $last"
echo "PASS"
