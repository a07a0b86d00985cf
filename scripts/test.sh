#!/usr/bin/env bash
# Builds the toolkit and runs the whole test suite (add --sanitize for the
# sanitizer build, --clang for the Clang build). --tsan builds with
# ThreadSanitizer what the tests of the code on several threads need (the
# fast bottle path, the thinning and the bottle reads it runs on) and runs
# those tests.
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
if [ "${1:-}" = "--tsan" ]; then
  dir=$("$top/scripts/build.sh" --tsan kivo_nowait kivom_nowait plotrun_test input_kivo_test input_kivom_test \
    compose_test zaruri_full_test zaruri_reduced_test | tail -n 1)
  # A data race ends the program that has it, so that its test fails.
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:exitcode=66}
  exec ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" \
    -R '^(plotrun\.(threads|fast)\.|input\.kivom?\.fastpar\.|compose\.DataDraw\.|(full|reduced)\.Transfer\.)'
fi
dir=$("$top/scripts/build.sh" "$@" | tail -n 1)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# fontconfig, which cairo asks for the fonts of a picture's text, leaks a
# little once a process: the plot programs' terminal pictures and PNG and
# PDF outfiles draw text. The count of what was suppressed stays off the
# programs' standard error, which the tests compare.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp:print_suppressions=0}
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
