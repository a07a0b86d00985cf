#!/usr/bin/env bash
# Benchmark of plotting a long bottle: 10^7 float samples of a slow sine with
# a little noise, plotted into a file by kivo through the fast path and
# through the general path (`slow`), by gnuplot (tek40xx terminal, reading
# the same bottle as binary floats) and by GNU plotutils' graph (-T tek,
# reading the series as ASCII). For each: the median wall time of several
# runs, its ratio to cat of the bottle to /dev/null, the peak resident
# memory and the size of the plot. A second row for the fast path shows the
# same series ten times shorter (the memory must not grow with the length).
# Usage: bench/plot.sh [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" hyperfine time gnuplot-nox plotutils
bin=${1:-$("$top/scripts/build.sh" | tail -n 1)}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KIVODEV=tek4014

n=10000000
echo "== input: $n samples of 100 sin(i / 100000) plus uniform noise of 0.2"
series() { awk -v n="$1" 'BEGIN { srand(1); for (i = 0; i < n; i++) printf "%.4f\n", 100 * sin(i / 100000) + 0.2 * rand() }'; }
series "$n" > "$work/big.txt"
series $((n / 10)) > "$work/small.txt"
"$bin/mkbot" "$work/big.bot" 880101 99999 60 2 < "$work/big.txt" > /dev/null
"$bin/mkbot" "$work/small.bot" 880101 99999 60 2 < "$work/small.txt" > /dev/null
ls -l "$work/big.bot" "$work/big.txt"

# name, runs, command (writing its plot to $work/<name>.out when it draws)
names=(cat kivo-fast kivo-fast-1e6 kivo-slow gnuplot graph)
declare -A runs=([cat]=10 [kivo-fast]=10 [kivo-fast-1e6]=10 [kivo-slow]=5 [gnuplot]=3 [graph]=3)
declare -A cmds=(
  [cat]="cat $work/big.bot > /dev/null"
  [kivo-fast]="$bin/kivo f $work/big.bot outfile $work/kivo-fast.out"
  [kivo-fast-1e6]="$bin/kivo f $work/small.bot outfile $work/kivo-fast-1e6.out"
  [kivo-slow]="$bin/kivo f $work/big.bot slow outfile $work/kivo-slow.out"
  [gnuplot]="gnuplot -e \"set terminal tek40xx; set output '$work/gnuplot.out'; plot '$work/big.bot' binary skip=40 format='%float' endian=big using 0:1 with lines notitle\""
  [graph]="graph -T tek -a < $work/big.txt > $work/graph.out"
)

for name in "${names[@]}"; do
  echo "== $name: ${cmds[$name]}"
  hyperfine --warmup 1 --runs "${runs[$name]}" --export-json "$work/$name.json" -n "$name" "${cmds[$name]}" > /dev/null
  /usr/bin/time -v bash -c "${cmds[$name]}" 2> "$work/$name.time"
done

python3 - "$work" "${names[@]}" <<'PY'
import json, os, re, sys
work, names = sys.argv[1], sys.argv[2:]
med, rss, out = {}, {}, {}
for n in names:
    med[n] = json.load(open(f"{work}/{n}.json"))["results"][0]["median"]
    t = open(f"{work}/{n}.time").read()
    rss[n] = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", t).group(1))
    f = f"{work}/{n}.out"
    out[n] = os.path.getsize(f) if os.path.exists(f) else None

print()
print(f"{'program':<15} {'median s':>9} {'x cat':>7} {'gnuplot/x':>9} {'peak RSS kB':>12} {'output bytes':>13}")
for n in names:
    o = "-" if out[n] is None else str(out[n])
    print(f"{n:<15} {med[n]:9.3f} {med[n] / med['cat']:7.1f} {med['gnuplot'] / med[n]:9.1f} {rss[n]:12d} {o:>13}")

f = "kivo-fast"
checks = [
    ("fast path at least 20x faster than gnuplot", med["gnuplot"] / med[f] >= 20),
    ("fast path within 15x of cat", med[f] / med["cat"] <= 15),
    ("fast path peak memory below 16 MB at 10^6 and 10^7 samples",
     max(rss[f], rss["kivo-fast-1e6"]) < 16 * 1024),
    ("fast path output below 1 MB", out[f] < 1024 * 1024),
]
print()
for what, ok in checks:
    print(f"{'met ' if ok else 'MISSED'} {what}")
PY
