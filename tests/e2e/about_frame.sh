#!/usr/bin/env bash
# End-to-end check of the game's About box frame under a virtual X display with a window
# manager (openbox): F1 opens it; its size hints fix its size, its Motif hints offer neither
# minimise nor maximise, the window manager allows neither resizing nor maximising, and a request
# to resize it leaves its size. Esc closes it and the game ends with 0 when its window is closed.
# Usage: about_frame.sh PATH-TO-ZobrelGame PATH-TO-close-window-tool
set -euo pipefail

game=$1
close_window=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The display picks its own number, as other runs may hold theirs.
# shellcheck source=display.sh
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
start_display 1280x1024x24 pids || fail "Xvfb did not start"
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
start_openbox pids || fail "openbox did not start"

cd "$work"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy \
    "$game" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velk Zobrel 1\.0$' | head -1) ||
    fail "the game's window did not appear"
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key F1
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -1) ||
    fail "F1 did not open the About box"
sleep 0.5

hints=$(xprop -id "$about" WM_NORMAL_HINTS)
echo "$hints"
size=$(xdotool getwindowgeometry "$about" | sed -n 's/^ *Geometry: //p')
minimum=$(echo "$hints" | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p')
maximum=$(echo "$hints" | sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p')
[ -n "$minimum" ] && [ "$minimum" = "$maximum" ] ||
    fail "the size hints let the About box be resized (minimum '$minimum', maximum '$maximum')"
[ "$minimum" = "$size" ] || fail "the About box is $size, its size hints say $minimum"

# Motif hints: flags, functions, decorations. Minimise is 0x8 and maximise 0x10 among the
# functions, 0x20 and 0x40 among the decorations.
motif=$(xprop -id "$about" _MOTIF_WM_HINTS)
echo "$motif"
read -r flags functions decorations _ < <(echo "$motif" | sed 's/.*= //; s/,//g')
if (((flags & 1) == 0 || (functions & 0x18) != 0)); then
    fail "the About box's Motif hints offer minimise or maximise"
fi
if (((flags & 2) == 0 || (decorations & 0x60) != 0)); then
    fail "the About box's Motif hints ask for minimise or maximise buttons"
fi

# What the window manager allows. Openbox leaves minimising to the user for every window and
# does not read it from the Motif hints, so only resizing and maximising are checked here.
actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
echo "$actions"
for action in _NET_WM_ACTION_RESIZE _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT; do
    case "$actions" in
    *"$action"*) fail "the window manager allows $action for the About box" ;;
    esac
done
xdotool windowsize "$about" 900 700
sleep 0.5
resized=$(xdotool getwindowgeometry "$about" | sed -n 's/^ *Geometry: //p')
[ "$resized" = "$size" ] || fail "a resize request made the About box $resized (was $size)"

xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1 && fail "Esc did not close the About box"

"$close_window" "$main"
timeout 20 tail --pid="$game_pid" -f /dev/null || fail "the game did not end after its window was closed"
rc=0
wait "$game_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after a normal close: $(cat "$work/game.log")"
echo "About box $size, fixed; PASS"
