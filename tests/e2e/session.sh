# Sourced by the end-to-end runs: a display of their own (Xvfb picks a free one) with the openbox
# window manager, a home, configuration and runtime folder of their own under $work, and helpers
# that wait for what they need instead of sleeping for a fixed time. Everything goes with $work.
# SESSION_SCREEN sets the screen's size and depth (1280x1024x24 unless set).
work="$(mktemp -d)"
session_pids=()
end_session() {
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}

# shellcheck source=display.sh
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
# Polls a command for up to ten seconds.
wait_for() { poll_for 10 "$@"; }

mkdir -p "$work/home" "$work/config" "$work/cache" "$work/runtime" "$work/tmp" "$work/run"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
  LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
# Under the leak checker: the desktop's libraries keep some memory until the process ends.
export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

start_display "${SESSION_SCREEN:-1280x1024x24}" session_pids || fail "Xvfb did not start"
start_openbox session_pids || fail "openbox did not start"

# The id of the one visible window whose title matches, once there is exactly one.
only_window() {
  local ids
  ids="$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" || return 1
  [ "$(printf '%s\n' "$ids" | wc -l)" -eq 1 ] && printf '%s\n' "$ids"
}
window_count() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}
# start_program PROGRAM NAME TITLE: starts PROGRAM in the current folder, its output in
# $work/NAME.log, and once its one window titled TITLE is up sets started_pid and started_window.
start_program() {
  "$1" >"$work/$2.log" 2>&1 &
  started_pid=$!
  session_pids+=("$started_pid")
  appears "$3" || fail "no $2 window"
  started_window="$(only_window "$3")"
}
# Waits, without asking for anything, until the window has the keyboard focus.
keyboard_in() {
  has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
  wait_for has_keyboard "$1"
}
# Asks for the keyboard focus for the window and waits until the window manager grants it.
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  keyboard_in "$1"
}
# Starts the editor $1 in $work/run and waits until its window, titled $2, has the keyboard
# from the window manager: sets editor_pid and frame.
start_editor() {
  cd "$work/run"
  start_program "$1" editor "$2"
  editor_pid=$started_pid frame=$started_window
  keyboard_in "$frame" || fail "the editor did not get the keyboard"
  sleep 0.3
}
# True once a window with that title is visible, false after ten seconds.
appears() { wait_for sh -c "xdotool search --onlyvisible --name '$1' >/dev/null 2>&1"; }
vanishes() { wait_for sh -c "! xdotool search --onlyvisible --name '$1' >/dev/null 2>&1"; }
# Waits for the program to end by itself and checks that it exits with 0; $2 names it.
expect_exit() {
  local pid=$1 rc=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "$2 did not end"
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "$2 exited with $rc, expected 0"
}
# Opens a menu of the menu bar with Alt and the access key $1, and waits until it is on the
# screen: the toolkit shows it in a window of its own, one more visible window than before.
open_menu() {
  local before
  before="$(visible_windows)"
  xdotool key "alt+$1"
  menu_up() { [ "$(visible_windows)" -gt "$before" ]; }
  wait_for menu_up || fail "Alt+$1 opened no menu"
}
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
# Opens the editor's File menu with Alt+F and chooses the item of the access key $1.
file_menu() {
  open_menu f
  xdotool key "$1"
}
# File > Save As by keyboard, and the focus given to the file dialog titled $1.
open_save_as() {
  file_menu a
  appears "$1" || fail "File > Save As opened no file dialog"
  focus "$(only_window "$1")" || fail "the Save As dialog did not take the focus"
}
# True when the file holds exactly these bytes (printf escapes); expect_file waits for it.
holds() { [ -f "$1" ] && cmp -s "$1" <(printf '%b' "$2"); }
expect_file() {
  wait_for holds "$1" "$2" || { od -c "$1" >&2 || true; fail "$1 does not hold the expected bytes"; }
}
