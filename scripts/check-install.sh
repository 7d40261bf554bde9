#!/usr/bin/env bash
# Installs the release build into a scratch prefix and validates the desktop entries and the
# AppStream metadata there. A second install under umask 077 must give the same files with the
# same modes: the builder's umask does not reach what is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
[ "${CI:-}" = true ] && build=build-ci
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/022
(umask 022 && cmake --install "$build" --prefix "$prefix" >/dev/null)
(umask 077 && cmake --install "$build" --prefix "$scratch/077" >/dev/null)
listing() { (cd "$1" && find . -mindepth 1 -printf '%M %p\n' | sort); }
if ! diff <(listing "$prefix") <(listing "$scratch/077") >&2 || ! diff -r "$prefix" "$scratch/077" >&2; then
  echo "FAILED: an install under umask 077 differs from one under 022" >&2
  exit 1
fi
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
