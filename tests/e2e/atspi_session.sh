# Sourced by the end-to-end runs that read the programs over AT-SPI, after session.sh: an
# accessibility bus of the run's own on the private session bus the script runs itself on, and
# `tree` to read it (atspi_tree.py). Start the script with
#   [ -n "${ZOBREL_PRIVATE_BUS:-}" ] || exec env ZOBREL_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
[ -n "${ZOBREL_PRIVATE_BUS:-}" ] || fail "run under dbus-run-session (Debian package dbus-daemon)"
# Debian's pyatspi is for the system's Python, whatever python3 comes first on the PATH.
atspi_python=/usr/bin/python3
tree() { "$atspi_python" "$(dirname "${BASH_SOURCE[0]}")/atspi_tree.py" "$@"; }
"$atspi_python" -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is missing (scripts/install-deps.sh --test installs it)"
atspi_launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && atspi_launcher="$candidate" && break
done
[ -n "$atspi_launcher" ] || fail "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
"$atspi_launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
session_pids+=($!)
tree wait-bus 30 || fail "the accessibility bus did not start"
# Qt reads the desktop's accessibility setting only from a desktop session; this run has none.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
