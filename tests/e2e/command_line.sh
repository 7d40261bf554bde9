#!/bin/sh
# Both programs answer --help and --version on stdout with exit code 0 and open no window:
# there is no display here, and a window would end them with 1.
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
        case "$option" in
        --help) expected="Usage: $name [--help | --version]" ;;
        *) expected="$name (Velk Zobrel) " ;;
        esac
        case "$(head -n 1 "$work/out")" in
        "$expected"*) ;;
        *) fail "$name $option printed: $(cat "$work/out")" ;;
        esac
        echo "$name $option: $(head -n 1 "$work/out")"
    done
done
echo "PASS"
