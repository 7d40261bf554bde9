#!/usr/bin/env bash
# Starts the real editor under Xvfb in a fresh directory, types into the Start field, saves with
# Ctrl+S, checks the file, closes the window and checks the exit code.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cd "$work"
"$program" &
editor_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name 'Velk Zobrel Customizer 1.0' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no editor window"; exit 1; }
sleep 1
xdotool windowfocus --sync "$window" || true

# The first field has the focus; Tab moves to the Start field.
xdotool key Tab
xdotool type --delay 30 "Go"
xdotool key ctrl+s
sleep 1
expected=$'[VelkZobrel]\r\nSTART=Go\r'
actual="$(cat VelkZobrel.ini 2>/dev/null || true)"
[ "$actual" = "$expected" ] || { echo "unexpected pack:"; od -c VelkZobrel.ini || true; exit 1; }

xdotool key alt+f
sleep 0.3
xdotool key x
status=0
for _ in $(seq 50); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
wait "$editor_pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
echo "customizer end-to-end: ok"
