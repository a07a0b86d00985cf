#!/usr/bin/env bash
# Builds everything and runs a demonstration: a month of hourly samples
# becomes a bottle, which is then shown and partly listed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$("$top/scripts/build.sh" | tail -n 1)/bin
out=$top/out
mkdir -p "$out"
rm -f "$out/demo.bot"

echo "== 744 hourly samples of a daily cycle into a float bottle from 1 Jan 1988"
awk 'BEGIN { for (i = 0; i < 744; i++) printf "%.3f\n", 10 + 5 * sin(2 * 3.14159265 * i / 24) }' |
  "$bin/mkbot" "$out/demo.bot" 880101 99999 3600 2
echo
echo "== the bottle's summary"
"$bin/bot" -n "$out/demo.bot"
echo
echo "== the first six hours of 2 January, with dates (form 2)"
"$bin/bdump" "$out/demo.bot" 880102 8801020500 2
