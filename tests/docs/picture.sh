#!/usr/bin/env bash
# docs/demo.svg, the README's picture, is what the demo's plot makes now
# with the programs of this build.
set -euo pipefail
top=$1 bin=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$top/scripts/demo.sh" --picture "$bin" "$dir"
if ! cmp -s "$dir/demo.svg" "$top/docs/demo.svg"; then
  echo "docs/demo.svg is not the demo's picture any more: scripts/demo.sh makes it anew" >&2
  exit 1
fi
