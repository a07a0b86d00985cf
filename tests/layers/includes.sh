#!/usr/bin/env bash
# Checks the layering of the plot program's sources. Layers from the
# bottom: lib/ (time, bottle, plot record and number libraries, the
# package), plot/device, plot/compose, kivo/input, kivo/cmd.
# - No source includes a header of a layer above its own. A header is
#   found in the folder of the including file or in the folders of the
#   lower layers.
# - The run state (struct runstate and its record run) is declared and
#   defined in kivo/input only.
#
#   includes.sh [TOP]          check the tree at TOP
#   includes.sh --planted TOP  check that a planted upward include and a
#                              run state outside kivo/input are caught
set -euo pipefail

check() {
  local top=$1
  cd "$top"
  local layers=(lib plot/device plot/compose kivo/input kivo/cmd)
  local bad=0
  for i in "${!layers[@]}"; do
    for file in $(find "${layers[$i]}" -name '*.cpp' -o -name '*.h'); do
      for inc in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
        [ -e "$(dirname "$file")/$inc" ] && continue
        for j in "${!layers[@]}"; do
          [ "$j" -gt "$i" ] || continue
          if [ -n "$(find "${layers[$j]}" -name "$inc" -print -quit)" ]; then
            echo "$file includes $inc from ${layers[$j]}, a layer above it"
            bad=1
          fi
        done
      done
    done
  done
  local outside
  outside=$(grep -rlE '^(struct runstate\b|(extern )?runstate run\b)' --include='*.cpp' --include='*.h' \
    lib plot kivo kivoed tools tremo | grep -v '^kivo/input/' || true)
  if [ -n "$outside" ]; then
    echo "the run state is declared or defined outside kivo/input: $outside"
    bad=1
  fi
  return $bad
}

if [ "${1:-}" = "--planted" ]; then
  src=$(cd "${2:?usage: $0 --planted TOP}" && pwd)
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  plant() {
    rm -rf "$tmp/t" && mkdir "$tmp/t"
    cp -r "$src/lib" "$src/plot" "$src/kivo" "$src/kivoed" "$src/tools" "$src/tremo" "$tmp/t"
    eval "$1"
    if (check "$tmp/t" > /dev/null); then
      echo "not caught: $2"
      exit 1
    fi
  }
  plant 'command sed -i "1i #include \"runstate.h\"" "$tmp/t/plot/device/stream.cpp"' \
    "plot/device including the run state"
  plant 'command sed -i "1i #include \"input.h\"" "$tmp/t/plot/compose/ddraw.cpp"' \
    "plot/compose including kivo/input"
  plant 'command sed -i "1i #include \"kivo.h\"" "$tmp/t/kivo/input/reader.cpp"' \
    "kivo/input including kivo/cmd"
  plant 'printf "struct runstate {\n};\n" >> "$tmp/t/plot/compose/plot.h"' \
    "a run state in plot/compose"
  plant 'printf "runstate run;\n" >> "$tmp/t/kivo/cmd/reset.cpp"' \
    "the run state defined in kivo/cmd"
  check "$src"
  exit 0
fi

check "${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
