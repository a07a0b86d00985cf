#!/usr/bin/env bash
# Builds the fuzz targets with Clang, libFuzzer and the sanitizers into
# build-fuzz/ and runs each for SECONDS (default 30) with a fixed seed on a
# copy of its seed corpus. Fails on any crash, sanitizer report, leak or
# timeout, naming the input that reproduces it. With target names after the
# seconds, runs just those (any target, also the ones left out of CI).
# FUZZ_SEED chooses another seed (default 1).
#   [FUZZ_SEED=N] tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
here=$top/tests/fuzz
secs=${1:-30}
seed=${FUZZ_SEED:-1}
shift || true

# Targets that ran clean for 120 s with -seed=1; with the same seed a
# shorter run is a prefix of that one.
clean=(fuzz_bottle_full fuzz_bottle_reduced fuzz_date fuzz_numscan fuzz_kivoascii fuzz_kivocmd
       fuzz_tekdecode fuzz_termreply fuzz_catalog fuzz_answers fuzz_fixit fuzz_mseed)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${clean[@]}")

# The fuzz targets are built with the tests, which need GoogleTest.
"$top/scripts/deps.sh" clang libclang-rt-14-dev libgtest-dev libgmock-dev

dir=$top/build-fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVO_SANITIZE=ON -DKIVO_FUZZ=ON -DKIVO_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$dir" --target "${targets[@]}" >&2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# fontconfig, which cairo asks for the font of a PNG or PDF outfile's text,
# leaks a little once a process (tests/lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp:print_suppressions=0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for t in "${targets[@]}"; do
  seeds=${t#fuzz_}
  seeds=$here/corpus/${seeds%_full}
  seeds=${seeds%_reduced}
  mkdir -p "$work/$t/corpus" "$work/$t/out"
  cp "$seeds"/* "$work/$t/corpus/"
  log=$work/$t/log
  # Standard output of the target (the libraries' own messages) is dropped.
  if "$dir/fuzz/$t" -seed="$seed" -max_total_time="$secs" -timeout=10 -close_fd_mask=1 \
       -artifact_prefix="$work/$t/out/" "$work/$t/corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
    echo "$t: clean, ${runs:-?} executions in $secs s (seed $seed)"
  else
    status=1
    tail -n 60 "$log" >&2
    mkdir -p "$dir/fuzz-findings/$t"
    for a in "$work/$t/out"/*; do
      [ -e "$a" ] || continue
      cp "$a" "$dir/fuzz-findings/$t/"
      echo "$t: FAILED, reproducer $dir/fuzz-findings/$t/$(basename "$a")" >&2
    done
    echo "$t: FAILED (run: $dir/fuzz/$t REPRODUCER)" >&2
  fi
done
exit $status
