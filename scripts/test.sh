#!/usr/bin/env bash
# Builds the toolkit and runs the whole test suite (add --sanitize for the
# sanitizer build, --clang for the Clang build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The tests are built with GoogleTest, the benchmarks (whose series writer
# the long tests use) with Google Benchmark; the manual pages are checked
# with mandoc; the package test packs with cpack, whose dependency list
# comes from dpkg-shlibdeps; the miniSEED tests read the example file of
# libmseed-doc; the SVG picture tests rasterise with librsvg2-bin, the PDF
# picture tests read and rasterise with poppler-utils.
"$top/scripts/deps.sh" libgtest-dev libgmock-dev libbenchmark-dev mandoc dpkg-dev libmseed-doc librsvg2-bin \
  poppler-utils
dir=$("$top/scripts/build.sh" "$@" | tail -n 1)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# fontconfig, which cairo asks for the fonts of a picture's text, leaks a
# little once a process: the plot programs' terminal pictures and PNG and
# PDF outfiles draw text. The count of what was suppressed stays off the
# programs' standard error, which the tests compare.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp:print_suppressions=0}
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
