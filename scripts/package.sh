#!/usr/bin/env bash
# Builds the Debian package: configures build-deb/ for the prefix /usr
# (tremo has the paths of the programs it starts built in), builds the
# programs and their manual pages with Debian's build flags, and packs them
# with cpack. Prints the path of the package.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-deb
"$top/scripts/deps.sh" dpkg-dev
# The flags dpkg-buildpackage would give, with all the hardening: fortified
# functions (-D_FORTIFY_SOURCE=2, from CPPFLAGS, which CMake does not read
# by itself), the stack protector, and relro with bindnow for the linker.
# From the top, so that -ffile-prefix-map names the sources relative to it.
flags() { (cd "$top" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DKIVO_TESTS=OFF -DKIVO_BENCH=OFF >/dev/null
cmake --build "$dir" >&2
rm -f "$dir"/kivo_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/kivo_*.deb
