#!/usr/bin/env bash
# Benchmarks of the listings and of mkbot on 10^7 float samples, in one run
# with the runs of all commands interleaved (bench/rounds.py):
#   kivo f big.bot cat against cat of the bottle, and bdump of the whole
#   bottle against kivo's listing of it;
#   kivo f big.txt cat on the ASCII series against cat of the text;
#   mkbot building the bottle from the text against wc -w on the text (the
#   mkbot command removes the bottle of the run before first);
# and the peak memory of bdump over the whole bottle, and of mkbot making
# it, against a bottle ten times shorter (it must not grow with the length;
# mkbot's at most 8 MB).
# Usage: bench/tools.sh [build-dir] [rounds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" hyperfine time
build=${1:-$("$top/scripts/build.sh" | tail -n 1)}
bin=$build/bin
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== input: 10^7 samples of a slow sine with noise"
awk 'BEGIN { srand(1); for (i = 0; i < 10000000; i++) printf "%.4f\n", 100 * sin(i / 100000) + rand() }' > "$work/big.txt"
head -n 1000000 "$work/big.txt" > "$work/small.txt"
"$bin/mkbot" "$work/small.bot" 880101 99999 60 2 < "$work/small.txt" > /dev/null
"$bin/mkbot" "$work/big.bot" 880101 99999 60 2 < "$work/big.txt" > /dev/null
ls -l "$work/big.txt" "$work/big.bot"

python3 "$top/bench/rounds.py" "$rounds" 2 "$work/t.json" \
  "cat-bot=cat $work/big.bot > /dev/null" \
  "kivo-bot=$bin/kivo f $work/big.bot cat > /dev/null" \
  "bdump=$bin/bdump $work/big.bot > /dev/null" \
  "cat-txt=cat $work/big.txt > /dev/null" \
  "kivo-txt=$bin/kivo f $work/big.txt cat > /dev/null" \
  "mkbot=rm -f $work/m.bot; $bin/mkbot $work/m.bot 880101 99999 60 2 < $work/big.txt > /dev/null" \
  "wc-w=wc -w < $work/big.txt > /dev/null"

python3 - "$work/t.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = {n: v["median"] for n, v in r.items()}
print()
for n, v in r.items():
    print(f"{n:<9} {v['median']:7.3f} s   peak RSS {v['rss_kb']:7d} kB")
rows = [
    ("kivo f big.bot cat / cat", m["kivo-bot"] / m["cat-bot"], 40),
    ("kivo f big.txt cat / cat", m["kivo-txt"] / m["cat-txt"], 80),
    ("bdump / kivo f big.bot cat", m["bdump"] / m["kivo-bot"], 1),
    ("mkbot / wc -w", m["mkbot"] / m["wc-w"], 1.2),
]
print()
for what, ratio, limit in rows:
    print(f"{'met ' if ratio <= limit else 'MISSED'} {what:<28} {ratio:7.2f}  (at most {limit})")
PY

echo "== bdump peak memory"
for b in small big; do
  /usr/bin/time -v "$bin/bdump" "$work/$b.bot" 2> "$work/$b.time" > /dev/null
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$b.time")
  echo "bdump $b.bot ($(stat -c %s "$work/$b.bot") bytes): peak RSS $rss kB"
done

echo "== mkbot peak memory"
for b in small big; do
  rm -f "$work/m.bot"
  /usr/bin/time -v "$bin/mkbot" "$work/m.bot" 880101 99999 60 2 < "$work/$b.txt" 2> "$work/$b.time" > /dev/null
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$b.time")
  verdict=met
  [ "$rss" -le 8192 ] || verdict=MISSED
  echo "$verdict mkbot $b.txt ($(wc -l < "$work/$b.txt") samples): peak RSS $rss kB (at most 8192)"
done
