#!/usr/bin/env bash
# Checks that no source includes a header of a layer above its own. Layers
# from the bottom: lib/ (time, bottle and record libraries, the package),
# plot/device, plot/compose, kivo/input, kivo/cmd. A header is found in the
# folder of the including file or in the folders of the lower layers.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$top"
layers=(lib plot/device plot/compose kivo/input kivo/cmd)
bad=0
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
exit $bad
