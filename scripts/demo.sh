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

echo
echo "== a map: meridians and parallels of western Europe on a Lambert conformal conic, with five capitals"
awk 'BEGIN {
  for (lon = -30; lon <= 30; lon += 10) { for (lat = 30; lat <= 60; lat += 2) print lon, lat; print "999999 999999" }
  for (lat = 30; lat <= 60; lat += 10) { for (lon = -30; lon <= 30; lon += 2) print lon, lat; print "999999 999999" }
}' > "$out/graticule.txt"
printf '%s\n' "-9.14 38.72" "-3.70 40.42" "2.35 48.86" "12.50 41.90" "13.40 52.52" > "$out/capitals.txt"
space="xa -30 xz 30 ya 30 yz 60"
KIVODEV=tek4014 "$bin/kivo" outfile "$out/map.tek" f "$out/graticule.txt" xy lambert $space \
  title "Lambert conformal conic" , f "$out/capitals.txt" xy point symbol o $space noframe
"$bin/tek2svg" -o "$out/map.svg" "$out/map.tek"
echo "The map is $out/map.svg."

echo
echo "== a log-log plot of a power law"
awk 'BEGIN { for (x = 1; x <= 100; x *= 1.25) printf "%g %g\n", x, 900 * x ^ -0.75 }' > "$out/power.txt"
KIVODEV=tek4014 "$bin/kivo" outfile "$out/loglog.tek" f "$out/power.txt" xy loglog xa 1 xz 100 ya 10 yz 1000 \
  point symbol + title "y = 900 x^-0.75 on log-log axes"
"$bin/tek2svg" -o "$out/loglog.svg" "$out/loglog.tek"
echo "The log-log plot is $out/loglog.svg."
