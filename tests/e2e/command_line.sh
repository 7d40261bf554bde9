#!/bin/sh
# Both programs answer --help and --version on stdout with exit code 0 and open no window:
# there is no display here, and a window would end them with 1. With a platform plugin that is
# not installed they end with 1 and a last line that names the plugin, not the display.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for program in "$@"; do
    name=$(basename "$program")
    for option in --help --version; do
        rc=0
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -x "$option" \
            >"$work/out" 2>"$work/err" || rc=$?
        [ "$rc" -eq 0 ] || fail "$name $option: exit code $rc: $(cat "$work/err")"
        [ ! -s "$work/err" ] || fail "$name $option wrote to stderr: $(cat "$work/err")"
        # A program's own options come between its name and these two.
        case "$option" in
        --help) expected="Usage: $name " ending="[--help | --version]" ;;
        *) expected="$name (Velk Zobrel) " ending="" ;;
        esac
        case "$(head -n 1 "$work/out")" in
        "$expected"*"$ending") ;;
        *) fail "$name $option printed: $(cat "$work/out")" ;;
        esac
        echo "$name $option: $(head -n 1 "$work/out")"
    done
    rc=0
    env -u WAYLAND_DISPLAY DISPLAY=:0 QT_QPA_PLATFORM=zobrel-no-such-plugin "$program" \
        >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 1 ] || fail "$name with a missing plugin: exit code $rc"
    last=$(tail -n 1 "$work/err")
    case "$last" in
    "$name: cannot open a window: no Qt platform plugin \"zobrel-no-such-plugin\""*) ;;
    *) fail "$name with a missing plugin said: $(cat "$work/err")" ;;
    esac
    echo "$name with a missing plugin: $last"
done
echo "PASS"
