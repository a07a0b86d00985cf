#!/usr/bin/env bash
# Runs a fixed set of command lines of every program and keeps what each
# writes (standard output, standard error, status and the files it makes)
# under OUT, one file per command. Two builds are alike when their records
# are: the check of a change that must not alter any output.
#
#   tests/record/record.sh BIN OUT      record the programs in BIN into OUT
#   diff -r OUT1 OUT2                   compare two records
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BIN OUT" >&2; exit 2; }
bin=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export KIVODEV=tek4014 TZ=UTC LC_ALL=C
unset TERM

n=0
# rec NAME CMD...: runs CMD with standard input from $stdin (default
# /dev/null); keeps its output, status and the files it left in the work
# folder, which is emptied of them afterwards but for the inputs.
stdin=/dev/null
rec() {
  local name=$1; shift
  n=$((n + 1))
  local f
  f=$(printf '%s/%03d-%s' "$out" "$n" "$name")
  "$@" < "$stdin" > "$f.out" 2> "$f.err"
  echo "status $?" >> "$f.out"
  # The build's and the work folder's paths and the private folder's
  # random name differ from run to run.
  sed -i -e "s|$bin|BIN|g" -e "s|$work|WORK|g" -e 's|/tremo\.[A-Za-z0-9]\{6\}|/tremo.XXXXXX|g' "$f.out" "$f.err"
  for made in $(ls -A | sort); do
    case " $inputs " in *" $made "*) continue ;; esac
    cp -r "$made" "$f.file.$made"
    rm -rf "$made"
  done
  stdin=/dev/null
}

# Inputs: a month of ten-minute floats, ints with gaps, longs, doubles, x y
# pairs, x y z triples, a map graticule, raw binary floats, garbage.
awk 'BEGIN { s = 1988; for (i = 0; i < 4464; i++) { s = (s * 16807) % 2147483647
  printf "%.3f\n", 12 + 4 * sin(2 * 3.14159265 * (i / 144 - 0.25)) + 3 * i / 4464 + 0.8 * (s / 2147483647 - 0.5) } }' > month.txt
"$bin/mkbot" month.bot 880101 99999 600 2 < month.txt > /dev/null 2>&1
awk 'BEGIN { for (i = 0; i < 300; i++) print (i % 37 == 5 ? 99999 : int(1000 * sin(i / 9))) }' > ints.txt
"$bin/mkbot" ints.bot 870101 99999 3600 0 < ints.txt > /dev/null 2>&1
awk 'BEGIN { for (i = 0; i < 500; i++) print i * i * 37 - 400000 }' > longs.txt
"$bin/mkbot" longs.bot 8706150000 99999 60 1 < longs.txt > /dev/null 2>&1
awk 'BEGIN { for (i = 0; i < 400; i++) printf "%.9f\n", 1e-3 * i + 1 / (i + 1) }' > dbl.txt
"$bin/mkbotd" dbl.bot 88j100 99999 86400 3 < dbl.txt > /dev/null 2>&1
awk 'BEGIN { for (x = 1; x <= 100; x *= 1.25) printf "%g %g\n", x, 900 * x ^ -0.75 }' > power.txt
awk 'BEGIN { for (i = 0; i < 60; i++) printf "%g %g %g\n", i * 0.37 - 3, sin(i / 5) * 40, i % 7 }' > xyz.txt
awk 'BEGIN {
  for (lon = -30; lon <= 30; lon += 10) { for (lat = 30; lat <= 60; lat += 2) print lon, lat; print "999999 999999" }
  for (lat = 30; lat <= 60; lat += 10) { for (lon = -30; lon <= 30; lon += 2) print lon, lat; print "999999 999999" } }' > grat.txt
awk 'BEGIN { for (lon = -180; lon <= 180; lon += 15) for (lat = -80; lat <= 80; lat += 20) print lon, lat }' > globe.txt
awk 'BEGIN { for (i = 0; i < 72; i++) print i * 5, 10 + 30 * (i % 9) / 9 }' > polar.txt
printf '\x41\x20\x00\x00\x41\xa0\x00\x00\xc1\x20\x00\x00\x42\xc8\x00\x00' > raw.bin
printf 'hello world\n1 2 x3\n' > junk.txt
cp "$top/examples/quakes.csv" "$top/examples/quakes.cat" .
inputs=$(ls -A | tr '\n' ' ')

k=("$bin/kivo")
km=("$bin/kivom")
# The plot program: listings, show, dump, help, errors.
for p in kivo kivom; do
  rec $p-usage "$bin/$p"
  rec $p-help "$bin/$p" help
  rec $p-help-some "$bin/$p" help top bot fro
  rec $p-show "$bin/$p" f month.bot show
  rec $p-show-ints "$bin/$p" f ints.bot show
  rec $p-show-text "$bin/$p" f junk.txt show
  rec $p-cat "$bin/$p" f month.bot cat
  rec $p-cat-from "$bin/$p" f month.bot from 8801150000 to 8801160000 cat
  rec $p-cat-ints "$bin/$p" f ints.bot cat
  rec $p-cat-longs "$bin/$p" f longs.bot cat
  rec $p-cat-dbl "$bin/$p" f dbl.bot cat
  rec $p-lcat "$bin/$p" f power.txt xy lcat
  rec $p-cat-xyz "$bin/$p" f xyz.txt xyz cat
  rec $p-cat-raw "$bin/$p" f raw.bin float cat
  rec $p-cat-junk "$bin/$p" f junk.txt cat
  rec $p-dump "$bin/$p" f power.txt xy dump
  rec $p-dump-top "$bin/$p" top xa 1 xz 5 dump
  rec $p-badword "$bin/$p" f month.bot frobnicate
  rec $p-missing "$bin/$p" f nosuch.bot
  rec $p-baddate "$bin/$p" f month.bot from 88133
  rec $p-noarg "$bin/$p" f month.bot xa
done

# Plots into terminal streams and pictures.
plots=(
  "plot-month|f month.bot outfile o.tek"
  "plot-month-svg|f month.bot title Month outfile o.svg"
  "plot-top-bot|outfile o.tek f month.bot top from 880105 to 880112 , f ints.bot bot"
  "plot-ints|f ints.bot point symbol x outfile o.tek"
  "plot-longs|f longs.bot bar outfile o.tek"
  "plot-dbl|f dbl.bot outfile o.tek"
  "plot-fast|f month.bot fast 100 outfile o.tek"
  "plot-slow|f month.bot slow outfile o.tek"
  "plot-loglog|f power.txt xy loglog xa 1 xz 100 ya 10 yz 1000 point symbol + title Power outfile o.tek"
  "plot-linlog|f power.txt xy linlog outfile o.tek"
  "plot-lambert|f grat.txt xy lambert xa -30 xz 30 ya 30 yz 60 outfile o.tek"
  "plot-mercator|f globe.txt xy mercator point outfile o.tek"
  "plot-stereo|f globe.txt xy stereo midlon 10 midlat 50 point outfile o.tek"
  "plot-ortho|f globe.txt xy orthograp midlon -20 midlat 30 point outfile o.tek"
  "plot-albers|f grat.txt xy albers lowpar 35 upppar 55 outfile o.tek"
  "plot-utm|f grat.txt xy utm midlon 3 outfile o.tek"
  "plot-sinus|f globe.txt xy sinusoida point outfile o.tek"
  "plot-polar|f polar.txt xy polar outfile o.tek"
  "plot-wulff|f polar.txt xy wulff point outfile o.tek"
  "plot-xyz|f xyz.txt xyz outfile o.tek"
  "plot-text|f power.txt xy dstring 10 20 Hello mline 0 0 50 50 mbox 5 5 40 30 outfile o.tek"
  "plot-softlet|f month.bot softlet title Soft outfile o.tek"
  "plot-calib|calib outfile o.tek"
  "plot-grid|f month.bot grid bothax bothlab labhrs from 880101 to 880103 outfile o.tek"
  "plot-tticks|f month.bot from 880101 to 880101060000 outfile o.tek"
  "plot-median|f month.bot median 0.1 0.9 ltsq outfile o.tek"
  "plot-sscale|f grat.txt xy lambert escale 20000000 sscale outfile o.tek"
)
for p in kivo kivom; do
  for entry in "${plots[@]}"; do
    name=${entry%%|*}
    # shellcheck disable=SC2086
    rec $p-$name "$bin/$p" ${entry#*|}
  done
done
for dev in tek4010 tek4025 graphon envision laser; do
  rec kivo-dev-$dev env KIVODEV=$dev "$bin/kivo" f month.bot from 880110 to 880112 outfile o.tek
done
# The editor, driven by its menus with typed fix-it lines only.
cp month.bot ed.bot
inputs="$inputs ed.bot"
printf '8\nm 880102 880103 2 >< 10 14\n5\n8\nd 880110 0\n5\n10\n' > ed.in
inputs="$inputs ed.in"
stdin=ed.in rec kivoed-fixit "$bin/kivoed" f ed.bot ed.out edl ed.log
# The utilities.
rec bdump-month "$bin/bdump" month.bot 880102 8801020300 2
rec bdump-ints "$bin/bdump" ints.bot 870101 0 3
rec bdump-dbl "$bin/bdump" dbl.bot 88j100 0 1
rec bdump-longs "$bin/bdump" longs.bot 8706150000 0 4
rec bdump-usage "$bin/bdump"
rec bdump-bad "$bin/bdump" junk.txt
for conv in f2dbot f2ibot; do rec $conv "$bin/$conv" month.bot c.bot; done
rec ibconv "env" PATH="$bin:$PATH" "$bin/ibconv" ints.bot c.bot
rec bot "$bin/bot" -n month.bot ints.bot longs.bot dbl.bot
rec pbdecode "$bin/pbdecode" "AbCd"
stdin=ints.txt rec mkbot-ints "$bin/mkbot" m.bot 870101 99999 600 0
stdin=dbl.txt rec mkbotd-dbl "$bin/mkbotd" m.bot 870101 99999 600 3
stdin=junk.txt rec mkbot-junk "$bin/mkbot" m.bot 870101
"$bin/kivo" f month.bot outfile t.tek > /dev/null 2>&1
inputs="$inputs t.tek"
rec tek2svg-svg "$bin/tek2svg" -o t.svg t.tek
rec tek2svg-d "$bin/tek2svg" -d t.tek
rec tek2svg-4025 "$bin/tek2svg" -D tek4025 -o t.svg t.tek
rec zadur-csv "$bin/zadur" quakes.csv
# The seismicity front end on the session of the examples.
export TREMO_SELECT=$bin/zadur TREMO_PLOT=$bin/kivo TREMO_TEKPLOT=$bin/kivo TREMO_OVERLAY=$bin/kivo
export TREMO_TEST_PID=1234 TREMO_TEST_CLOCK=709948800
cp "$top/examples/answers" answers
inputs="$inputs answers"
stdin=answers rec tremo-example "$bin/tremo" tekout plots.tek
echo "$n commands recorded in $out"
