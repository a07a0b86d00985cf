#!/usr/bin/env bash
# Benchmarks of the bottle utilities on 10^7 float samples:
#   mkbot building the bottle from ASCII, against wc -w on the same text;
#   peak memory of bdump over the whole bottle, against a bottle ten times
#   shorter (it must not grow with the length).
# Usage: bench/tools.sh [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" hyperfine time
bin=${1:-$("$top/scripts/build.sh" | tail -n 1)}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== input: 10^7 samples of a slow sine with noise"
awk 'BEGIN { srand(1); for (i = 0; i < 10000000; i++) printf "%.4f\n", 100 * sin(i / 100000) + rand() }' > "$work/big.txt"
head -n 1000000 "$work/big.txt" > "$work/small.txt"
ls -l "$work/big.txt"

echo "== mkbot (float bottle) against wc -w"
hyperfine --warmup 1 --runs 5 --export-json "$work/mkbot.json" \
  --prepare "rm -f $work/big.bot" \
  -n mkbot "$bin/mkbot $work/big.bot 880101 99999 60 2 < $work/big.txt > /dev/null" \
  -n "wc -w" "wc -w < $work/big.txt > /dev/null"
python3 - "$work/mkbot.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"mkbot {r['mkbot']:.3f} s, wc -w {r['wc -w']:.3f} s, ratio {r['mkbot'] / r['wc -w']:.2f}")
PY

echo "== bdump peak memory"
rm -f "$work/small.bot" "$work/big.bot"
"$bin/mkbot" "$work/small.bot" 880101 99999 60 2 < "$work/small.txt" > /dev/null
"$bin/mkbot" "$work/big.bot" 880101 99999 60 2 < "$work/big.txt" > /dev/null
for b in small big; do
  /usr/bin/time -v "$bin/bdump" "$work/$b.bot" 2> "$work/$b.time" > /dev/null
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$b.time")
  echo "bdump $b.bot ($(stat -c %s "$work/$b.bot") bytes): peak RSS $rss kB"
done
