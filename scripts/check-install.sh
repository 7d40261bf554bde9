#!/usr/bin/env bash
# Installs the release build into a scratch prefix and validates the desktop entries and the
# AppStream metadata there.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
[ "${CI:-}" = true ] && build=build-ci
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/ZobrelGame"
test -x "$prefix/bin/ZobrelCustomizer"
packaging/validate.sh "$prefix"
echo "install check passed"
