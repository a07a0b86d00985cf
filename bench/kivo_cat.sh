#!/usr/bin/env bash
# Benchmark of the plot program's listing: `kivo f big cat` over 10^6 ASCII
# values against cat of the same text, and over a bottle of 10^6 samples
# against bdump of the same bottle.
# Usage: bench/kivo_cat.sh [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" hyperfine
bin=${1:-$("$top/scripts/build.sh" | tail -n 1)}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { srand(2); for (i = 0; i < 1000000; i++) printf "%.4f\n", 100 * sin(i / 10000) + rand() }' > "$work/big.txt"
"$bin/mkbot" "$work/big.bot" 880101 99999 60 2 < "$work/big.txt" > /dev/null

hyperfine --warmup 1 --runs 5 --export-json "$work/cat.json" \
  -n "kivo ascii" "$bin/kivo f $work/big.txt cat > /dev/null" \
  -n "cat" "cat $work/big.txt > /dev/null" \
  -n "kivo bottle" "$bin/kivo f $work/big.bot cat > /dev/null" \
  -n "bdump" "$bin/bdump $work/big.bot > /dev/null"
python3 - "$work/cat.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"kivo cat, ASCII:  {r['kivo ascii']:.3f} s   cat:   {r['cat']:.3f} s   ratio {r['kivo ascii'] / r['cat']:.1f}")
print(f"kivo cat, bottle: {r['kivo bottle']:.3f} s   bdump: {r['bdump']:.3f} s   ratio {r['kivo bottle'] / r['bdump']:.2f}")
PY
