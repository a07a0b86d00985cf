#!/usr/bin/env bash
# Benchmark of plotting a long bottle: float samples of a slow sine with a
# little noise, plotted into a file. In one run, with the runs of all
# commands interleaved (bench/rounds.py):
#   the fast path at 10^6, 10^7, 10^8 and 10^9 samples, on the machine's
#   threads and on one (KIVO_THREADS=1), against the limit program
#   (bench_limit: the bottle read in 1 MiB blocks, minimum and maximum per
#   1000 samples) and against cat of the bottle; the bottle of 10^9 samples
#   (4 GB) only where the disk has 10 GB free, else the row is left out with
#   a note;
#   the general path (`slow`) against the fast path at 10^7;
#   gnuplot (tek40xx, reading the bottle as binary floats) at 10^7, with and
#   without the 1 s its terminal sleeps at exit, and GNU plotutils' graph
#   (-T tek, reading the series as ASCII);
#   peak resident memory and the size of each plot.
# Usage: bench/plot.sh [build-dir] [rounds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The limit program and the series writer are built with the benchmarks,
# which need Google Benchmark.
"$top/scripts/deps.sh" hyperfine time gnuplot-nox plotutils libbenchmark-dev
build=${1:-$("$top/scripts/build.sh" | tail -n 1)}
bin=$build/bin
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KIVODEV=tek4014

sizes=(6 7 8)
if [ "$(df -Pk "$work" | awk 'NR == 2 {print $4}')" -ge $((10 * 1024 * 1024)) ]; then
  sizes+=(9)
else
  echo "bench/plot.sh: no row of 10^9 samples: less than 10 GB free in $work" >&2
fi
for e in "${sizes[@]}"; do
  "$build/bench/bench_series" $((10 ** e)) "$work/s$e.bot"
done
"$bin/bdump" "$work/s7.bot" > "$work/s7.txt"
ls -l "$work"/s*.bot "$work/s7.txt"

cmds=()
for e in "${sizes[@]}"; do
  cmds+=("cat-1e$e=cat $work/s$e.bot > /dev/null"
         "limit-1e$e=$build/bench/bench_limit $work/s$e.bot > /dev/null"
         "fast-1e$e=$bin/kivo f $work/s$e.bot outfile $work/fast-1e$e.out"
         "fast1-1e$e=KIVO_THREADS=1 $bin/kivo f $work/s$e.bot outfile $work/fast1-1e$e.out")
done
cmds+=("slow-1e7=$bin/kivo f $work/s7.bot slow outfile $work/slow-1e7.out"
       "gnuplot-1e7=gnuplot -e \"set terminal tek40xx; set output '$work/gnuplot-1e7.out'; plot '$work/s7.bot' binary skip=40 format='%float' endian=big using 0:1 with lines notitle\""
       "graph-1e7=graph -T tek -a < $work/s7.txt > $work/graph-1e7.out")
python3 "$top/bench/rounds.py" "$rounds" 2 "$work/t.json" "${cmds[@]}"

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
r = json.load(open(f"{work}/t.json"))
med = {n: v["median"] for n, v in r.items()}
def size(n):
    f = f"{work}/{n}.out"
    return os.path.getsize(f) if os.path.exists(f) else None
print()
print(f"{'command':<13} {'median s':>9} {'x limit':>8} {'x cat':>7} {'peak RSS kB':>12} {'output bytes':>13}")
for n, v in r.items():
    e = n.split("-")[-1]
    o = size(n)
    print(f"{n:<13} {v['median']:9.3f} {v['median'] / med['limit-' + e]:8.2f} {v['median'] / med['cat-' + e]:7.1f} "
          f"{v['rss_kb']:12d} {'-' if o is None else o:>13}")
g = med["gnuplot-1e7"]
sizes = [n.split("-")[1] for n in r if n.startswith("fast-")]
print()
for e in sizes:
    print(f"at 10^{e[2:]}: fast path / cat {med['fast-' + e] / med['cat-' + e]:.2f}, "
          f"on one thread / cat {med['fast1-' + e] / med['cat-' + e]:.2f}, "
          f"one thread / the machine's threads {med['fast1-' + e] / med['fast-' + e]:.2f}")
print(f"general path / fast path at 10^7: {med['slow-1e7'] / med['fast-1e7']:.2f}")
print(f"gnuplot at 10^7: {g:.3f} s, without its 1 s sleep {g - 1:.3f} s; "
      f"x fast path {g / med['fast-1e7']:.1f} and {(g - 1) / med['fast-1e7']:.1f}")
checks = [
    ("fast path within 3x cat at 10^7", med["fast-1e7"] / med["cat-1e7"] <= 3),
    ("fast path within 3x cat at 10^8", med["fast-1e8"] / med["cat-1e8"] <= 3),
    ("fast path on one thread within 3x the limit at 10^7", med["fast1-1e7"] / med["limit-1e7"] <= 3),
    ("fast path on one thread within 3x the limit at 10^8", med["fast1-1e8"] / med["limit-1e8"] <= 3),
    (f"fast path peak memory flat (10^{sizes[-1][2:]} within 1 MB of 10^6)",
     r["fast-" + sizes[-1]]["rss_kb"] - r["fast-1e6"]["rss_kb"] < 1024),
    ("fast path peak memory at most 8 MB", all(r["fast-" + e]["rss_kb"] <= 8192 for e in sizes)),
    ("general path within 1.6x the fast path at 10^7", med["slow-1e7"] / med["fast-1e7"] <= 1.6),
    ("fast path output below 1 MB", size("fast-1e7") < 1024 * 1024),
]
print()
if "1e9" in sizes:
    checks.insert(0, ("fast path within 2x cat at 10^9", med["fast-1e9"] / med["cat-1e9"] <= 2))
for what, ok in checks:
    print(f"{'met ' if ok else 'MISSED'} {what}")
PY
