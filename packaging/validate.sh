#!/usr/bin/env bash
# Checks the desktop entries and the AppStream metadata of both programs.
#   validate.sh          the files in this folder
#   validate.sh PREFIX   the files installed under PREFIX, with their icons
# Exits non-zero when any check fails. desktop-file-validate exits 0 on some errors, so its
# output is read as well.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ids=(io.zobrel.Game io.zobrel.Customizer)
sources=(zobrel-game zobrel-customizer)
status=0

fail() {
  echo "FAILED: $*" >&2
  status=1
}

if [ $# -ge 1 ]; then
  prefix=$1
  desktops=() metainfos=()
  for id in "${ids[@]}"; do
    desktops+=("$prefix/share/applications/$id.desktop")
    metainfos+=("$prefix/share/metainfo/$id.metainfo.xml")
    for size in 16 32 48 64 128 256; do
      icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
      [ -s "$icon" ] || fail "missing icon $icon"
    done
  done
else
  desktops=() metainfos=()
  for name in "${sources[@]}"; do
    desktops+=("$here/$name.desktop")
    metainfos+=("$here/$name.metainfo.xml")
  done
fi

for file in "${desktops[@]}"; do
  if [ ! -f "$file" ]; then
    fail "missing $file"
    continue
  fi
  output=$(desktop-file-validate "$file" 2>&1)
  code=$?
  [ -n "$output" ] && echo "$output"
  if [ $code -ne 0 ] || grep -q 'error:' <<<"$output"; then
    fail "$file"
  fi
done

for file in "${metainfos[@]}"; do
  if [ ! -f "$file" ]; then
    fail "missing $file"
    continue
  fi
  appstreamcli validate --no-net "$file" || fail "$file"
done

# An installed tree is also checked as a whole: each metainfo names a desktop entry that is there.
if [ $# -ge 1 ]; then
  appstreamcli validate-tree --no-net "$1" || fail "the tree under $1"
fi

if [ $status -eq 0 ]; then
  echo "desktop metadata: all checks passed"
fi
exit $status
