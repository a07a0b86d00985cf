#!/usr/bin/env bash
# Builds the Debian package: configures build-deb/ for the prefix /usr
# (tremo has the paths of the programs it starts built in), builds the
# programs and their manual pages, and packs them with cpack. Prints the
# path of the package.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-deb
"$top/scripts/deps.sh" dpkg-dev
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKIVO_TESTS=OFF -DKIVO_BENCH=OFF >/dev/null
cmake --build "$dir" >&2
rm -f "$dir"/kivo_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/kivo_*.deb
