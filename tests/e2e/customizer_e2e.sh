#!/usr/bin/env bash
# Starts the real editor under Xvfb in a fresh directory, types into the Start field, saves with
# Ctrl+S, checks the file, closes the window through File > Exit and checks the exit code.
# Every step waits for what it needs (the display, the window, its focus, the file, the menu)
# instead of sleeping for a fixed time.
set -euo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
pids=()
trap 'kill "${editor_pid:-}" "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -s "$work/editor.log" ] && cat "$work/editor.log" >&2
  exit 1
}

# shellcheck source=display.sh
. "$here/display.sh"
# Polls a command for up to ten seconds.
wait_for() { poll_for 10 "$@"; }
start_display 1280x1024x24 pids || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb
# A home, configuration and runtime folder of the run's own, gone with it.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY

# Under the leak checker: the desktop's libraries keep some memory until the process ends. The
# list of them is shared with the game's run.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

mkdir "$work/run"
cd "$work/run"
"$program" >"$work/editor.log" 2>&1 &
editor_pid=$!
window=""
shown() {
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended before its window appeared"
  window="$(xdotool search --onlyvisible --name '^Velk Zobrel Customizer 1\.0' | head -n1)"
  [ -n "$window" ]
}
wait_for shown || fail "no editor window"
# The desktop finds the entry that started the window by its class, and shows the window's icon.
entry="$here/../../packaging/zobrel-customizer.desktop"
wm_class="$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')"
[ "$wm_class" = "$(sed -n 's/^StartupWMClass=//p' "$entry")" ] ||
  fail "window class $wm_class is not the desktop entry's"
[ "$(basename "$program")" = "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" ] ||
  fail "the desktop entry does not start $(basename "$program")"
icons="$(xprop -id "$window" _NET_WM_ICON)"
[[ "$icons" == *"Icon (32 x 32)"* ]] || fail "the window has no icon"

xdotool windowfocus --sync "$window"
focused() { [ "$(xdotool getwindowfocus)" = "$window" ]; }
wait_for focused || fail "the editor window did not take the focus"

# The first field has the focus; Tab moves to the Start field.
xdotool key Tab
xdotool type --delay 30 "Go"
xdotool key ctrl+s
expected=$'[VelkZobrel]\r\nSTART=Go\r\n'
saved() { [ "$(od -An -c VelkZobrel.ini 2>/dev/null)" = "$(printf '%s' "$expected" | od -An -c)" ]; }
wait_for saved || { od -c VelkZobrel.ini >&2 || true; fail "unexpected pack"; }

# File > Exit: the menu opens in a window of its own; x chooses Exit once it is there.
xdotool key alt+f
menu_open() { [ "$(xdotool search --onlyvisible --classname ZobrelCustomizer | wc -l)" -ge 2 ]; }
wait_for menu_open || fail "the File menu did not open"
xdotool key x
status=0
timeout 20 tail --pid="$editor_pid" -f /dev/null || fail "the editor did not end after File > Exit"
wait "$editor_pid" || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
echo "customizer end-to-end: ok"
