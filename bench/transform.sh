#!/usr/bin/env bash
# Cost of the coordinate transformations: a line of 10^6 points (big-endian
# float x, y pairs) plotted with trans 0, through loglog and through the
# lambert map, on the same data space; the difference to trans 0 divided by
# the number of points is the cost of transforming one point.
# Usage: bench/transform.sh [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" hyperfine
bin=${1:-$("$top/scripts/build.sh" | tail -n 1)}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KIVODEV=tek4014
n=1000000

python3 - "$work/line.f32" "$n" <<'PY'
import math, struct, sys
path, n = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    for i in range(n):
        t = i / n
        f.write(struct.pack(">ff", 1 + 30 * t, 45 + 14 * math.sin(40 * math.pi * t)))
PY

space="xa 1 xz 31 ya 30 yz 60"
hyperfine --warmup 1 --runs 7 --export-json "$work/t.json" \
  -n "trans 0" "$bin/kivo f $work/line.f32 float xy $space outfile $work/p0" \
  -n "loglog" "$bin/kivo f $work/line.f32 float xy $space loglog outfile $work/p5" \
  -n "lambert" "$bin/kivo f $work/line.f32 float xy $space lambert outfile $work/p24"
python3 - "$work/t.json" "$n" <<'PY'
import json, sys
n = int(sys.argv[2])
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
base = r["trans 0"]
for name in ("trans 0", "loglog", "lambert"):
    extra = (r[name] - base) / n * 1e9
    print(f"{name:8} {r[name]:.3f} s   ratio {r[name] / base:.2f}   transformation cost {extra:.0f} ns per point")
PY
