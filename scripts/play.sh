#!/usr/bin/env bash
# Installs what building and playing need, builds both programs (the release preset, without
# tests or benchmarks), says where they are and starts the game in the folder this script was
# started from, so that the VelkZobrel.ini there is the language pack the game reads.
# Arguments are passed to the game.
set -euo pipefail
here=$PWD
repo=$(cd "$(dirname "$0")/.." && pwd)

"$repo/scripts/install-deps.sh"
(
  cd "$repo"
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target ZobrelGame ZobrelCustomizer
)
echo "the game:   $repo/build-release/shell/ZobrelGame"
echo "the editor: $repo/build-release/customizer/ZobrelCustomizer"
echo "starting the game in $here"
cd "$here"
exec "$repo/build-release/shell/ZobrelGame" "$@"
