#!/usr/bin/env bash
# Builds everything and runs a demonstration: a month of ten-minute samples
# becomes a bottle, which is shown, partly listed and plotted into a picture
# (out/demo.svg, kept as docs/demo.svg for the README); then a map and a
# log-log plot, each a picture made in one step.
#
#   scripts/demo.sh                     the whole demonstration
#   scripts/demo.sh --picture BIN DIR   only the month's bottle and its plot,
#                                       by the programs in BIN, into
#                                       DIR/demo.bot and DIR/demo.svg
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# A daily cycle on a slow rise, with some noise from a fixed sequence, so
# that every run (and every awk) makes the same bottle: into DIR/demo.bot.
make_month() {
  local bin=$1 dir=$2
  rm -f "$dir/demo.bot"
  awk 'BEGIN {
    n = 31 * 144; s = 1988
    for (i = 0; i < n; i++) {
      s = (s * 16807) % 2147483647
      printf "%.3f\n", 12 + 4 * sin(2 * 3.14159265 * (i / 144 - 0.25)) + 3 * i / n + 0.8 * (s / 2147483647 - 0.5)
    }
  }' | "$bin/mkbot" "$dir/demo.bot" 880101 99999 600 2
}

plot_month() {
  local bin=$1 dir=$2
  KIVODEV=tek4014 "$bin/kivo" f "$dir/demo.bot" title "Daily cycle, January 1988 (ten-minute samples)" \
    outfile "$dir/demo.svg"
}

if [ "${1:-}" = "--picture" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --picture BIN DIR" >&2; exit 2; }
  make_month "$2" "$3" > /dev/null
  plot_month "$2" "$3"
  exit 0
fi

bin=$("$top/scripts/build.sh" | tail -n 1)/bin
out=$top/out
mkdir -p "$out"
rm -f "$out/demo.svg" "$out/map.svg" "$out/loglog.svg"

echo "== 4464 ten-minute samples (a daily cycle on a slow rise, with noise) into a float bottle from 1 Jan 1988"
make_month "$bin" "$out"
echo
echo "== the bottle's summary"
"$bin/bot" -n "$out/demo.bot"
echo
echo "== the first five samples of 2 January, with dates (form 2)"
"$bin/bdump" "$out/demo.bot" 880102 8801020040 2
echo
echo "== the whole month plotted on a calendar time axis, into an SVG picture"
plot_month "$bin" "$out"
mkdir -p "$top/docs"
cp "$out/demo.svg" "$top/docs/demo.svg"
echo "The picture is $out/demo.svg (and docs/demo.svg): open it in a web browser or an image viewer."

echo
echo "== a map: meridians and parallels of western Europe on a Lambert conformal conic, with five capitals"
awk 'BEGIN {
  for (lon = -30; lon <= 30; lon += 10) { for (lat = 30; lat <= 60; lat += 2) print lon, lat; print "999999 999999" }
  for (lat = 30; lat <= 60; lat += 10) { for (lon = -30; lon <= 30; lon += 2) print lon, lat; print "999999 999999" }
}' > "$out/graticule.txt"
printf '%s\n' "-9.14 38.72" "-3.70 40.42" "2.35 48.86" "12.50 41.90" "13.40 52.52" > "$out/capitals.txt"
space="xa -30 xz 30 ya 30 yz 60"
KIVODEV=tek4014 "$bin/kivo" outfile "$out/map.svg" f "$out/graticule.txt" xy lambert $space \
  title "Lambert conformal conic" , f "$out/capitals.txt" xy point symbol o $space noframe
echo "The map is $out/map.svg."

echo
echo "== a log-log plot of a power law"
awk 'BEGIN { for (x = 1; x <= 100; x *= 1.25) printf "%g %g\n", x, 900 * x ^ -0.75 }' > "$out/power.txt"
KIVODEV=tek4014 "$bin/kivo" outfile "$out/loglog.svg" f "$out/power.txt" xy loglog xa 1 xz 100 ya 10 yz 1000 \
  point symbol + title "y = 900 x^-0.75 on log-log axes"
echo "The log-log plot is $out/loglog.svg."
