#!/usr/bin/env bash
# Runs the bottle editor in xterm's Tektronix 4014 window.
#
#   scripts/kivoed-xterm.sh input output [plot commands ...] [edl logfile]
#
# opens an xterm on $DISPLAY running "kivoed f input output ..." with
# KIVODEV=xterm, so that the editor draws in xterm's Tek window, which it
# opens itself: the same arguments as kivoed without its leading "f" ("." as
# output edits input in place). The window closes when the editor ends; after
# a non-zero ending it first says so and waits for a key, so that the
# editor's last message can be read. The script's status is the editor's.
# The settings:
#
#   ginTerminator CRonly   xterm ends every crosshair report with a CR, which
#                          the editor reads after each pick (the default
#                          sends nothing, and the editor would wait for it).
#   initialFont 3          Tek character size 3, a cell of 34 x 53 terminal
#                          units, the largest size that fits the 3.4 x 5.7 mm
#                          cell (40 x 66 units) the plot reserves for each
#                          label character; the default large size (56 x 88
#                          units) pushes the y labels into the frame.
#   font3                  the X font drawn in that cell: the largest fixed
#                          font that fits 34 x 53 units at the window's scale
#                          (8x13 in the default window).
#
# Environment:
#   KIVOED               the editor to run (default: build/bin/kivoed here)
#   KIVOED_TEK_GEOMETRY  Tek window size and place (default 1024x780)
#   KIVOED_TEK_FONT      X font for the Tek text (default: chosen as above)
#   KIVOED_XTERM_HOLD    1 keeps the window open after the editor ends
#
# Example:
#   scripts/kivoed-xterm.sh run1 run1.fixed edl run1.log
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -lt 2 ]; then
  echo "usage: $0 input output [plot commands ...] [edl logfile]" >&2
  exit 1
fi
kivoed=${KIVOED:-$top/build/bin/kivoed}
if [ ! -x "$kivoed" ]; then
  echo "kivoed-xterm: no editor at $kivoed (build first: cmake -S $top -B $top/build -G Ninja && cmake --build $top/build)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "kivoed-xterm: DISPLAY is not set; xterm needs an X display" >&2
  exit 1
fi
"$top/scripts/deps.sh" xterm xfonts-base

geometry=${KIVOED_TEK_GEOMETRY:-1024x780}
if ! [[ $geometry =~ ^([0-9]+)x([0-9]+)([-+].*)?$ ]]; then
  echo "kivoed-xterm: KIVOED_TEK_GEOMETRY must look like 1024x780 or 1024x780+0+0, not \"$geometry\"" >&2
  exit 1
fi
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}

# The Tek page is drawn inside a 2-pixel inner border at one scale for both
# axes, the one that fits 4096 units across and 3128 (the 3072 of the page
# and xterm's margins) down. The font must fit the size-3 cell at that scale.
font=${KIVOED_TEK_FONT:-$(awk -v w="$width" -v h="$height" 'BEGIN {
  s = 4096 / (w - 4); if (3128 / (h - 4) > s) s = 3128 / (h - 4)
  cw = 34 / s; ch = 53 / s
  n = split("10x20 9x15 8x13 7x13 6x12 6x10 6x9 5x8 5x7 4x6", f, " ")
  for (i = 1; i <= n; i++) {
    split(f[i], d, "x")
    if (d[1] <= cw && d[2] <= ch) { print f[i]; exit }
  }
  print "4x6"
}')}

hold=()
[ "${KIVOED_XTERM_HOLD:-0}" = 1 ] && hold=(-hold)

# The editor's device is the xterm row: it opens the Tek window itself
# (DECSET 38) and waits for none of a storage tube's erases.
export KIVODEV=xterm
# xterm does not pass on its program's status: a small wrapper in the window
# runs the editor, writes its status to a file and, on a non-zero one, holds
# the window until a key is pressed.
status_file=$(mktemp "${TMPDIR:-/tmp}/kivoed-xterm.XXXXXX")
trap 'rm -f "$status_file"' EXIT
# shellcheck disable=SC2016  # expanded by the wrapper, not here
wrapper='"$@"; s=$?; echo "$s" >"$0"
if [ "$s" != 0 ]; then
  printf "\nkivoed ended with status %s; press a key to close the window\n" "$s"
  read -r -n 1 -s || true
fi'
xterm "${hold[@]}" \
  -xrm "XTerm*tekGeometry: $geometry" \
  -xrm 'XTerm*ginTerminator: CRonly' \
  -xrm 'XTerm*tek4014*initialFont: 3' \
  -xrm "XTerm*tek4014*font3: $font" \
  -e bash -c "$wrapper" "$status_file" "$kivoed" f "$@" || true
status=$(cat "$status_file")
exit "${status:-1}"
