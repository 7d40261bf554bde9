#!/usr/bin/env bash
# Builds the Debian package of both programs with Debian's own compiler and linker flags
# (hardening included) and prints its absolute path: .../build-package/package/zobrel_VERSION_ARCH.deb.
# Two builds of the same commit give the same file, whatever the umask: every time in the package
# is the last commit's (or SOURCE_DATE_EPOCH when it is set).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null ||
                      dpkg-parsechangelog -l packaging/debian/changelog -STimestamp)
fi
export SOURCE_DATE_EPOCH

scripts/install-deps.sh --package
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor flags (fortification) go with the compiler flags.
export CXXFLAGS="$CXXFLAGS ${CPPFLAGS:-}"

# A fresh tree, so that the flags above are the ones the package is built with.
rm -rf build-package
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# CPack gives the folders it makes and the members of the .deb the modes the umask leaves, so it
# packs under Debian's usual umask: the package is the same whatever the builder's umask.
(cd build-package && umask 022 && fakeroot cpack -G DEB) >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
realpath build-package/package/*.deb
