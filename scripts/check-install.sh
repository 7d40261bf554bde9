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
# The Debian-only files belong to the package alone.
for debian_only in share/doc/zobrel share/lintian; do
  [ ! -e "$prefix/$debian_only" ] || { echo "FAILED: a plain install has $debian_only" >&2; exit 1; }
done
# The compiler's version stamp is not in the programs.
for program in "$prefix/bin/ZobrelGame" "$prefix/bin/ZobrelCustomizer"; do
  if readelf -S "$program" | grep -q '\.comment'; then
    echo "FAILED: $program has a .comment section" >&2
    exit 1
  fi
done
echo "install check passed"
