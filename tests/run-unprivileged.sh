#!/usr/bin/env bash
# Runs a test binary as the user nobody when started as root; skips (77) otherwise, since the
# suite then exercises the same cases itself.
set -euo pipefail
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  exit 77
fi
scratch=$(mktemp -d)
chmod 777 "$scratch"
trap 'rm -rf "$scratch"' EXIT
# The build tree may lie in a folder that user cannot enter: run a copy of the binary.
cp "$1" "$scratch/test-binary"
shift
cd "$scratch"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME="$scratch" TMPDIR="$scratch" "$scratch/test-binary" "$@"
