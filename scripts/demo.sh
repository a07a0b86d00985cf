#!/usr/bin/env bash
# Builds everything and runs a demonstration: a month of one-minute samples
# becomes a bottle, which is shown, partly listed and plotted into a picture
# (out/demo.svg).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$("$top/scripts/build.sh" | tail -n 1)/bin
out=$top/out
mkdir -p "$out"
rm -f "$out/demo.bot" "$out/demo.tek" "$out/demo.svg"

echo "== 44640 one-minute samples (a daily cycle on a slow rise, with noise) into a float bottle from 1 Jan 1988"
awk 'BEGIN {
  srand(1988); n = 31 * 1440
  for (i = 0; i < n; i++)
    printf "%.3f\n", 12 + 4 * sin(2 * 3.14159265 * (i / 1440 - 0.25)) + 3 * i / n + 0.8 * (rand() - 0.5)
}' | "$bin/mkbot" "$out/demo.bot" 880101 99999 60 2
echo
echo "== the bottle's summary"
"$bin/bot" -n "$out/demo.bot"
echo
echo "== the first five minutes of 2 January, with dates (form 2)"
"$bin/bdump" "$out/demo.bot" 880102 8801020004 2
echo
echo "== the whole month plotted on a calendar time axis, into a terminal stream and an SVG picture"
KIVODEV=tek4014 "$bin/kivo" f "$out/demo.bot" title "Daily cycle, January 1988 (one-minute samples)" \
  outfile "$out/demo.tek"
"$bin/tek2svg" -o "$out/demo.svg" "$out/demo.tek"
echo "kivo wrote $(wc -c < "$out/demo.tek") bytes to $out/demo.tek"
echo "The picture is $out/demo.svg: open it in a web browser or an image viewer."
