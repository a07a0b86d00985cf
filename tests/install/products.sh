#!/usr/bin/env bash
# The programs alone build on a machine without GoogleTest and Google
# Benchmark: the README's build, configured into build-products/ as if
# neither library were installed, says once that it skips the tests and the
# benchmarks and builds every program of files.txt, each of which runs.
#     tests/install/products.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
here=$top/tests/install
dir=$top/build-products
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

"$top/scripts/deps.sh" || exit 1
rm -rf "$dir"
if ! cmake -S "$top" -B "$dir" -G Ninja \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$log" 2>&1; then
  cat "$log" >&2
  fail "configure without the test libraries failed"
  exit 1
fi
want="-- Building without the tests (GoogleTest not found) and the benchmarks (Google Benchmark not found)"
[ "$(grep -c 'Building without' "$log")" -eq 1 ] && grep -qxF -- "$want" "$log" ||
  fail "configure did not say once what it skips: $(grep 'Building without' "$log")"
cmake --build "$dir" >"$log" 2>&1 || { cat "$log" >&2; fail "the build without the test libraries failed"; exit 1; }
[ ! -e "$dir/tests" ] && [ ! -e "$dir/bench" ] || fail "the tests or the benchmarks were configured"
n=0
for p in $(sed -n 's|^bin/||p' "$here/files.txt"); do
  n=$((n + 1))
  "$dir/bin/$p" --version </dev/null >/dev/null 2>&1 || fail "$p was not built or does not run"
done
[ $status -eq 0 ] && echo "ok: $n programs built without GoogleTest and Google Benchmark"
exit $status
