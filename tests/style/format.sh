#!/usr/bin/env bash
# Checks that every C++ source is as clang-format leaves it, with the
# tree's .clang-format. Formatting changes from one clang-format release to
# the next, so only the release the file was written for judges; another
# one skips the check (ctest's skip status 77).
#
#   format.sh TOP [CLANG_FORMAT]
set -euo pipefail
top=$1
cf=${2:-clang-format}
release=14
command -v "$cf" >/dev/null || { echo "no $cf: not checked"; exit 77; }
major=$("$cf" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
[ "$major" = "$release" ] || { echo "$cf is release $major, not $release: not checked"; exit 77; }
cd "$top"
find lib kivo plot kivoed tremo tools tests bench man -name '*.cpp' -o -name '*.h' | sort |
  xargs "$cf" --dry-run --Werror
