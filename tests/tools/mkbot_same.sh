#!/bin/sh
# mkbot and mkbotd against an earlier build of the same programs: on each
# input of a table both make the same bottle from the same start, byte for
# byte, with the same standard output, standard error and status. The table:
# new bottles of every type from no input, one sample, bad items, 10^6 and
# 10^7 samples; runs added after a gap, across the end, inside, before the
# begin and beyond the last sample number; a write that fails for a file
# size limit.
# Usage: mkbot_same.sh BEFORE_BIN BIN SCRATCH
set -eu
before=$1 bin=$2 work=$3/mkbot_same
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
cases=0

# Input texts.
awk 'BEGIN { srand(1); for (i = 0; i < 10000000; i++) printf "%.4f\n", 100 * sin(i / 100000) + rand() }' > e7.txt
head -n 1000000 e7.txt > e6.txt
awk 'BEGIN { for (i = 0; i < 1000000; i++) print (i * 7919) % 70001 - 35000 }' > i6.txt
printf '' > empty.txt
echo 42.5 > one.txt
printf '1 2 3\n4 x 6\n' > bad.txt
printf '5 99999 7 -3\n' > few.txt
head -n 300 i6.txt > i300.txt

# same NAME START PROGRAM INPUT ARGS...: runs PROGRAM of both builds on a
# copy of the bottle START ("-" for none) with the input file and arguments
# ARGS (the bottle's name is b.bot), and compares what they leave.
# FSIZE, when set, is the file size limit of the run in bytes.
same() {
  name=$1 start=$2 prog=$3 input=$4
  shift 4
  cases=$((cases + 1))
  for side in before now; do
    dir=$work/$side
    rm -rf "$dir"
    mkdir "$dir"
    [ "$start" = - ] || cp "$work/$start" "$dir/b.bot"
    if [ "$side" = before ]; then exe=$before/$prog; else exe=$bin/$prog; fi
    status=0
    (
      cd "$dir"
      trap '' XFSZ
      if [ -n "${FSIZE:-}" ]; then
        exec prlimit --fsize="$FSIZE" "$exe" b.bot "$@" < "$work/$input" > out 2> err
      else
        exec "$exe" b.bot "$@" < "$work/$input" > out 2> err
      fi
    ) || status=$?
    echo "$status" > "$dir/status"
  done
  for f in b.bot out err status; do
    if [ -e "$work/before/$f" ] || [ -e "$work/now/$f" ]; then
      if ! cmp -s "$work/before/$f" "$work/now/$f"; then
        echo "$name: $f differs"
        fail=1
      fi
    fi
  done
}

# Bottles to start from, made by the earlier build.
start() {
  # start NAME PROGRAM INPUT ARGS...
  name=$1 prog=$2 input=$3
  shift 3
  rm -f "$work/$name"
  "$before/$prog" "$work/$name" "$@" < "$work/$input" > /dev/null 2>&1
}
start int3.bot mkbot few.txt 870101 99999 60 0
start long.bot mkbot i6.txt 870101 99999 60 1
start float.bot mkbot e6.txt 870101 99999 60 2
start double.bot mkbotd e6.txt 870101 99999 60 3

for t in 0 1 2; do
  for in in empty.txt one.txt bad.txt few.txt e6.txt; do
    same "new type $t from $in" - mkbot "$in" 870101 99999 60 "$t"
  done
done
for in in empty.txt one.txt bad.txt few.txt e6.txt; do
  same "new double from $in" - mkbotd "$in" 870101 99999 60 3
done
same "new float from 10^7 samples" - mkbot e7.txt 880101 99999 60 2
same "new int, values outside its range" - mkbot i6.txt 870101 99999 60 0

# The bottles to add to hold one-minute samples from 870101: 8701011000 is
# sample 600; the long, float and double ones end in November 1988.
same "int after a gap" int3.bot mkbot i6.txt 8701011000
same "int from empty input" int3.bot mkbot empty.txt 8701011000
same "long after a gap" long.bot mkbot i6.txt 900101
same "long across the end" long.bot mkbot i6.txt 881101
same "float inside" float.bot mkbot few.txt 8701011000
same "float across the end" float.bot mkbot e6.txt 881101
same "float before the begin" float.bot mkbot e6.txt 8612250000
same "float wholly before the begin" float.bot mkbot few.txt 8612250000
same "float after a bad item" float.bot mkbot bad.txt 881101
same "float beyond the last sample number" float.bot mkbot few.txt 99990101000000
same "double after a gap" double.bot mkbotd e6.txt 900101
same "double across the end" double.bot mkbotd e6.txt 881101

# The limit holds for standard output too, which stays below 1000 bytes.
FSIZE=901 same "int, a failed write in the samples" int3.bot mkbot i300.txt 8701010300
FSIZE=1001 same "int, a failed write in the gap" int3.bot mkbot i300.txt 8701011000
FSIZE=5000041 same "float, a failed write in a later block" float.bot mkbot e6.txt 881101
FSIZE=4000040 same "float, no room past the end" float.bot mkbot e6.txt 881101
unset FSIZE

echo "$cases cases"
exit $fail
