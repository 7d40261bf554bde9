# shellcheck shell=bash
# Sourced by every run that needs a virtual X display or a window manager. Xvfb writes its
# display number as soon as it listens, which is before it serves clients on a busy machine, so a
# display counts as up only once it answers a request; a window manager counts as running only
# once it has claimed the screen. Both write their logs into $work, the caller's own folder.
# Xvfb runs with -noreset: by default it resets when its last client leaves, and a client that
# connects during the reset (the window manager, right after the request that found the display
# up) is refused.

# Polls a command for up to $1 seconds, with room for a machine that is busy with other runs.
poll_for() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

display_answers() { xdpyinfo >/dev/null 2>&1; }
# The window manager has taken the screen: openbox announces itself on the root window only after
# it holds the screen's manager selection, and it is still running.
wm_running() {
  kill -0 "$wm_pid" 2>/dev/null &&
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# start_display GEOMETRY PIDS: starts Xvfb on a free display, adds its process to the caller's
# array named PIDS at once (so the caller's cleanup ends it whatever follows), and exports DISPLAY
# once the server answers. On failure, says why on standard error and returns 1.
start_display() {
  local -n display_pids=$2
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  display_pids+=($!)
  poll_for 30 test -s "$work/display" || {
    echo "Xvfb wrote no display number: $(cat "$work/xvfb.log")" >&2
    return 1
  }
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  poll_for 30 display_answers || {
    echo "display $DISPLAY does not answer: $(cat "$work/xvfb.log")" >&2
    return 1
  }
}

# start_openbox PIDS: starts openbox on $DISPLAY, adds its process to the array named PIDS and
# returns once it manages the screen; gives up at once when openbox has ended.
start_openbox() {
  local -n wm_pids=$1
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_pids+=("$wm_pid")
  for _ in $(seq 300); do
    wm_running && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "openbox did not take the display: $(cat "$work/openbox.log")" >&2
  return 1
}
