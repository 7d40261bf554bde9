#!/usr/bin/env bash
# Builds the Debian package twice, under umask 022 and 077, and checks that both builds are the
# same file, checks it with lintian (no error, no warning), installs it with apt-get as a user
# would, starts the installed game under Xvfb until its window shows, checks its menu entries and
# manual pages, and purges the package again, checking that none of its files is left behind.
# Needs root: it installs into the system.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "installing the package needs root"

# Everything the check writes goes into its own folder, lintian's scratch files too.
apt=(apt-get -y -q -o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
installed=false
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  if $installed; then "${apt[@]}" purge zobrel >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The builder's umask must not reach the package: one build under the usual 022, one under 077.
first="$work/first.deb"
deb=$(umask 022 && scripts/package.sh | tail -n 1)
cp "$deb" "$first"
deb=$(umask 077 && scripts/package.sh | tail -n 1)
if ! cmp -s "$first" "$deb"; then
  diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$deb") >&2 || true
  fail "two builds of the same commit, under umask 022 and 077, give different packages"
fi
echo "two builds give the same package: $(sha256sum "$deb" | cut -d' ' -f1)"
TMPDIR="$work" lintian --allow-root --pedantic --fail-on error,warning "$deb" || fail "lintian"
echo "lintian: no error, no warning"

"${apt[@]}" install "$(realpath "$deb")" >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
installed=true
dpkg-query -L zobrel >"$work/files"
for path in /usr/games/ZobrelGame /usr/bin/ZobrelCustomizer \
            /usr/share/applications/io.zobrel.Game.desktop \
            /usr/share/applications/io.zobrel.Customizer.desktop \
            /usr/share/doc/zobrel/copyright; do
  [ -e "$path" ] || fail "$path is not installed"
done
pages=(man6/ZobrelGame.6.gz man1/ZobrelCustomizer.1.gz)
if grep -qs '^path-exclude=*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  # Minimal images tell dpkg to leave manual pages out: they are looked for in the package.
  for page in "${pages[@]}"; do
    dpkg-deb -c "$deb" | grep -q " \./usr/share/man/$page\$" || fail "no manual page $page"
  done
else
  man -w 6 ZobrelGame >/dev/null || fail "no manual page ZobrelGame(6)"
  man -w 1 ZobrelCustomizer >/dev/null || fail "no manual page ZobrelCustomizer(1)"
fi
for id in io.zobrel.Game io.zobrel.Customizer; do
  desktop-file-validate "/usr/share/applications/$id.desktop" || fail "$id.desktop"
  appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "$id.metainfo.xml"
done

# The installed game, started as the desktop entry starts it (by name, on the PATH of a user's
# session), in a folder and with a home of its own.
mkdir -p "$work/home" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
# shellcheck source=tests/e2e/display.sh
. tests/e2e/display.sh
start_display 1024x768x24 pids || fail "Xvfb did not start"
(cd "$work/cwd" && env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$work/home" \
   XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$DISPLAY" LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
   ZobrelGame >"$work/game.log" 2>&1) &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velk Zobrel' | head -n 1) || true
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
[ -n "$window" ] || fail "the installed game showed no window: $(cat "$work/game.log")"
echo "the installed game showed its window"

"${apt[@]}" purge zobrel >"$work/apt.log" 2>&1 || fail "apt-get purge: $(cat "$work/apt.log")"
installed=false
if dpkg-query -W -f='${Status}' zobrel 2>/dev/null | grep -q installed; then
  fail "zobrel is still known to dpkg"
fi
left=()
while IFS= read -r path; do
  # Directories that other packages share stay; every file and the package's own directories go.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == */zobrel ]]; }; then
    left+=("$path")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
echo "package check passed: $(basename "$deb")"
