#!/usr/bin/env bash
# The toolkit built without cairo, in build-nocairo/: configured as if
# pkg-config were missing (so without libsixel and libmseed as well), it
# builds, and tek2svg and kivo refuse PNG and PDF pictures with their
# messages while they still make SVG pictures.
#     tests/device/nocairo.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
dir=$top/build-nocairo
"$top/scripts/deps.sh" libgtest-dev libgmock-dev
log=$(cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DKIVO_BENCH=OFF)
grep -q "cairo not found" <<<"$log" || { echo "FAIL: the build found cairo" >&2; exit 1; }
cmake --build "$dir" >&2
ctest --test-dir "$dir" --output-on-failure -R '^(device\.Tek2(svg|png)|cmd\.(Pictures|Writes))\.'
