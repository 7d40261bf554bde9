#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds, starting
# from the seed corpus kept in fuzz/corpus/: scripts/fuzz.sh [SECONDS] [--merge].
# What a run finds stays in fuzz/corpus-run/ (not tracked): the inputs it added, which the next
# run starts from as well, and any input that broke a target. With --merge, the inputs found that
# reach code the seeds do not are added to fuzz/corpus/ too, as few as reach it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
merge=false
for arg in "$@"; do
  case "$arg" in
    --merge) merge=true ;;
    *[!0-9]* | "") echo "usage: scripts/fuzz.sh [SECONDS] [--merge]" >&2; exit 2 ;;
    *) seconds=$arg ;;
  esac
done
# Room for inputs past a whole read chunk of the pack reader (64 KiB) and a line across two.
max_len=$((3 * 64 * 1024))

scripts/install-deps.sh --test
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found_root=$PWD/fuzz/corpus-run
for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  seeds=$PWD/fuzz/corpus/${name%_fuzz}
  found=$found_root/${name%_fuzz}
  mkdir -p "$found" "$seeds"
  echo "fuzzing $name for $seconds s"
  # New inputs go into the first folder; the seeds are only read.
  (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
     -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$found_root/$name-" \
     "$found" "$seeds")
  if $merge; then
    (cd "$work" && "$OLDPWD/$target" -merge=1 -max_len="$max_len" "$seeds" "$found")
  fi
done
