#!/usr/bin/env bash
# Configures and builds the toolkit. With --sanitize, builds with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/; with
# --clang, builds with Clang into build-clang/; with --tsan, builds with
# ThreadSanitizer into build-tsan/ (further arguments name the targets).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build
flags=()
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=$top/build-asan
  flags=(-DKIVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKIVO_BENCH=OFF)
elif [ "${1:-}" = "--clang" ]; then
  dir=$top/build-clang
  flags=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKIVO_BENCH=OFF)
  extra=(clang)
elif [ "${1:-}" = "--tsan" ]; then
  dir=$top/build-tsan
  flags=(-DKIVO_TSAN=ON -DKIVO_BENCH=OFF)
  extra=(libtsan2)
fi
targets=()
if [ "${1:-}" = "--tsan" ]; then
  shift
  for t in "$@"; do targets+=(--target "$t"); done
fi
"$top/scripts/deps.sh" "${extra[@]}"
cmake -S "$top" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" "${targets[@]}" >&2
echo "$dir"
