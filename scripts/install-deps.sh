#!/usr/bin/env bash
# Installs the Debian packages (Debian 12 or later) that the project needs, through apt only;
# packages already present are left alone.
#   scripts/install-deps.sh            what building and playing need
#   scripts/install-deps.sh --package  that, and the Debian packaging tools (scripts/package.sh)
#   scripts/install-deps.sh --test     that, and the test, lint, fuzz and packaging tools
#                                      (scripts/test.sh and CI)
# Without root and without sudo it lists the missing packages and the command that installs
# them, and exits with 1.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libsdl2-dev
)
# Loaded at run time, so no library dependency names them: Qt's Wayland platform, SDL2 and Qt's
# own translations; the Debian package depends on the same list (packaging/Package.cmake).
runtime_packages=(
  qt6-wayland libsdl2-2.0-0 qt6-translations-l10n
)
# The fonts of the game's captions, Latin and Hangul; the Debian package depends on the same
# list (ZOBREL_FONT_PACKAGES in packaging/Package.cmake).
font_packages=(
  fonts-dejavu-core fonts-dejavu-extra fonts-nanum
)
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool xclip x11-utils x11-xkb-utils imagemagick libx11-dev
  openbox weston
  at-spi2-core python3-pyatspi dbus-daemon
  desktop-file-utils appstream
  acl
)
lint_packages=(
  clang-format clang-tidy
)
fuzz_packages=(
  clang libclang-rt-dev
)
package_packages=(
  dpkg-dev fakeroot lintian
)

packages=("${build_packages[@]}" "${runtime_packages[@]}" "${font_packages[@]}")
case "${1:-}" in
  "") ;;
  --package) packages+=("${package_packages[@]}") ;;
  --test)
    packages+=("${test_packages[@]}" "${lint_packages[@]}" "${fuzz_packages[@]}"
               "${package_packages[@]}")
    ;;
  *)
    echo "usage: $0 [--package | --test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

command=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them as root with:" >&2
  echo "  apt-get update && ${command[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" "${command[@]}" -qq
