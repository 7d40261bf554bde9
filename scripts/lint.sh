#!/usr/bin/env bash
# Checks that the code follows .clang-format and that clang-tidy finds nothing in our folders.
# Needs a configured build (compile_commands.json): scripts/lint.sh [BUILD_DIR], default build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

sources=$(git ls-files '*.cpp' '*.h')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources

folders='engine|play|encoding|savefile|texts|view|shell|customizer|platform'
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "^$PWD/($folders)/" >"$report" 2>&1 || true
# Findings inside system headers (Qt's, for one) are not ours to fix.
findings=$(grep -E "^$PWD/($folders)/[^:]+:[0-9]+:[0-9]+: (warning|error):" \
  <(sed -e 's/\x1b\[[0-9;]*m//g' "$report") | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "clang-tidy: $(echo "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
echo "lint passed"
