#!/usr/bin/env bash
# Configures and builds the toolkit. With --sanitize, builds with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=$top/build-asan
  flags=(-DKIVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKIVO_BENCH=OFF)
fi
"$top/scripts/deps.sh"
cmake -S "$top" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" >&2
echo "$dir"
