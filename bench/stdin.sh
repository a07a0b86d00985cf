#!/usr/bin/env bash
# Benchmark of standard input of any length, 10^7 lines of seq through a
# pipe, in one run with the runs of all commands interleaved
# (bench/rounds.py):
#   kivo f - cat (one pass; nothing is kept past the cache) against cat of
#   the same text through the same pipe;
#   a plot of standard input (the values past the cache go on to a
#   temporary file for the drawing pass) against the plot of the same text
#   in a file;
# the line count of the listing, and the peak memory of both runs from
# standard input, which must not grow with its length (at most 10 MB).
# Usage: bench/stdin.sh [build-dir] [rounds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" hyperfine time
build=${1:-$("$top/scripts/build.sh" | tail -n 1)}
bin=$build/bin
rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KIVODEV=tek4014

seq 1 10000000 > "$work/seq.txt"
ls -l "$work/seq.txt"

python3 "$top/bench/rounds.py" "$rounds" 2 "$work/t.json" \
  "cat=cat $work/seq.txt | cat > /dev/null" \
  "kivo-cat=cat $work/seq.txt | $bin/kivo f - cat > /dev/null" \
  "plot-stdin=cat $work/seq.txt | $bin/kivo f - outfile $work/stdin.tek" \
  "plot-file=$bin/kivo f $work/seq.txt outfile $work/file.tek"

python3 - "$work/t.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = {n: v["median"] for n, v in r.items()}
print()
for n, v in r.items():
    print(f"{n:<10} {v['median']:7.3f} s")
print()
print(f"kivo f - cat / cat, same pipe    {m['kivo-cat'] / m['cat']:7.2f}")
print(f"plot of stdin / plot of the file  {m['plot-stdin'] / m['plot-file']:7.2f}")
PY

echo "== standard input: lines listed and peak memory of kivo"
n=$(seq 1 10000000 | /usr/bin/time -v -o "$work/cat.time" "$bin/kivo" f - cat | wc -l)
echo "seq 1 10000000 | kivo f - cat | wc -l: $n $([ "$n" -eq 10000000 ] && echo "(met)" || echo "(MISSED: 10000000)")"
seq 1 10000000 | /usr/bin/time -v -o "$work/plot.time" "$bin/kivo" f - outfile "$work/p.tek"
cmp -s "$work/p.tek" "$work/file.tek" && echo "plot of stdin: the plot of the file, byte for byte"
for t in cat plot; do
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$t.time")
  echo "$(printf '%-5s' "$t") peak RSS $rss kB $([ "$rss" -le 10240 ] && echo "(met: at most 10240)" || echo "(MISSED: at most 10240)")"
done
