#!/bin/sh
# bdump and kivo's listing of float bottles of 10^7 and 10^8 samples: every
# sample once, checked by the count, the first and the last line.
# Usage: long.sh SERIES BIN SCRATCH
set -eu
series=$1 bin=$2 work=$3/long
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail=0
check() {
  # check WHAT FILE COUNT FIRST LAST
  lines=$(wc -l < "$2")
  first=$(head -n 1 "$2")
  last=$(tail -n 1 "$2")
  if [ "$lines" -ne "$3" ] || [ "$first" != "$4" ] || [ "$last" != "$5" ]; then
    echo "$1: $lines lines, first \"$first\", last \"$last\"; expected $3, \"$4\", \"$5\""
    fail=1
  fi
}
for e in 7 8; do
  n=$(awk "BEGIN { print 10 ^ $e }")
  b=$work/s$e.bot
  "$series" "$n" "$b"
  "$bin/bdump" "$b" > "$work/out" || { echo "bdump s$e.bot: status $?"; fail=1; }
  case $e in
  7) check "bdump s7.bot" "$work/out" "$n" "            0.0846" "          -50.4581" ;;
  8) check "bdump s8.bot" "$work/out" "$n" "            0.0846" "           82.7557" ;;
  esac
  "$bin/kivo" f "$b" cat > "$work/out" || { echo "kivo f s$e.bot cat: status $?"; fail=1; }
  case $e in
  7) check "kivo f s7.bot cat" "$work/out" "$n" "       0      0.08464184" "   1e+07       -50.45808" ;;
  8) check "kivo f s8.bot cat" "$work/out" "$n" "       0      0.08464184" "   1e+08        82.75569" ;;
  esac
  rm -f "$b" "$work/out"
done
exit $fail
