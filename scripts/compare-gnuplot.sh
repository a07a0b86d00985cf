#!/usr/bin/env bash
# Draws the demonstration's data (out/, made by scripts/demo.sh) with gnuplot
# as well, and puts each pair side by side in one PNG for looking at:
# out/compare-demo.png, out/compare-map.png, out/compare-loglog.png.
# The map pair compares the graticule as plain longitude and latitude, since
# gnuplot has no conic projection.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/out
"$top/scripts/deps.sh" gnuplot-nox librsvg2-bin imagemagick
[ -e "$out/demo.svg" ] || { echo "compare-gnuplot: run scripts/demo.sh first" >&2; exit 1; }

# A blank line breaks a gnuplot line where kivo's missing value does.
awk '$1 == 999999 { print ""; next } { print }' "$out/graticule.txt" > "$out/graticule.gp"
"$top/build/bin/bdump" "$out/demo.bot" 880101 880201 2 | awk '$2 < 99999' > "$out/demo.txt"
gnuplot <<GP
set terminal svg size 1024,780 font "sans,14"
set output "$out/gnuplot-demo.svg"
set title "Daily cycle, January 1988 (one-minute samples)"
set xdata time; set timefmt "%y%m%d%H%M%S"; set format x "%d\n%b"
plot "$out/demo.txt" using 1:2 with lines notitle
set output "$out/gnuplot-map.svg"
unset xdata; set format x "%g"
set title "Graticule and capitals (longitude, latitude)"
plot "$out/graticule.gp" using 1:2 with lines notitle, \
     "$out/capitals.txt" with points pt 6 notitle
set output "$out/gnuplot-loglog.svg"
set logscale xy; set xrange [1:100]; set yrange [10:1000]
set title "y = 900 x^-0.75 on log-log axes"
plot "$out/power.txt" with points pt 1 notitle
GP
for p in demo map loglog; do
  rsvg-convert -w 1024 -h 780 "$out/$p.svg" > "$out/kivo-$p.png"
  rsvg-convert -w 1024 -h 780 "$out/gnuplot-$p.svg" > "$out/gnuplot-$p.png"
  convert "$out/kivo-$p.png" "$out/gnuplot-$p.png" +append "$out/compare-$p.png"
  echo "$out/compare-$p.png"
done
