#!/usr/bin/env bash
# The editor in a real Tek window: a private X server (Xvfb), xterm's Tek
# window started by scripts/kivoed-xterm.sh, and xdotool for the pointer and
# the keys. It deletes between two crosshair picks and exits, then checks
# the edited bottle, the log and a screenshot of the plot.
#
#   tests/kivoed-xterm/run.sh [build-dir]      (default: build)
#
# Needs xvfb, xterm, xdotool, x11-apps (xwd), imagemagick (convert) and
# xfonts-base; scripts/deps.sh installs them when run as root. Ends with
# status 0 only when every check passed; an X server that cannot start is a
# failure, never a pass. KEEP=1 keeps the work folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)

fail() {
  echo "kivoed-xterm: FAIL: $*" >&2
  exit 1
}

"$top/scripts/deps.sh" xvfb xterm xdotool x11-apps imagemagick xfonts-base ||
  fail "the X packages are missing (scripts/deps.sh xvfb xterm xdotool x11-apps imagemagick xfonts-base, as root)"
for tool in Xvfb xterm xdotool xwd convert; do
  command -v "$tool" >/dev/null || fail "$tool not found"
done
kivoed=$build/testbin/kivoed_nowait
for prog in "$kivoed" "$build/bin/mkbot" "$build/bin/bdump"; do
  [ -x "$prog" ] || fail "$prog not built (cmake --build $build)"
done

work=$(mktemp -d /tmp/kivoed-xterm.XXXXXX)
# shellcheck source=../common/xserver.sh
. "$top/tests/common/xserver.sh"
xvfb_pid='' xterm_pid=''

cleanup() {
  # xterm first: an X server that goes away under it leaves it hanging.
  stop "$xterm_pid"
  stop "$xvfb_pid"
  if [ "${KEEP:-0}" = 1 ]; then
    echo "kivoed-xterm: work folder kept: $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---- The X server, on the first free display it finds -------------------
start_xserver 1280x1024x24

# ---- The bottle: 25 hourly 16-bit samples from 880101 --------------------
n=25
values=()
for ((k = 0; k < n; k++)); do values+=($((100 + (k * 37) % 50 + 4 * k))); done
printf '%s\n' "${values[@]}" | "$build/bin/mkbot" "$work/in.bot" 880101 99999 3600 0 >"$work/mkbot.log"
missing=32767   # the missing value of a new 16-bit bottle
# Sample k's time in the form the edit menu writes for years 1950-2049.
stamp() { printf '8801%02d%02d0000' $((1 + $1 / 24)) $(($1 % 24)); }

# ---- The editor in the Tek window ----------------------------------------
# The session's output goes to the window and, through tee, into a file the
# test watches; the editor's status lands in a file of its own.
cat >"$work/editor.sh" <<EOF
#!/usr/bin/env bash
"$kivoed" "\$@" | tee "$work/session.out"
echo "\${PIPESTATUS[0]}" >"$work/status"
EOF
chmod +x "$work/editor.sh"
geometry=1024x780
KIVOED=$work/editor.sh KIVOED_TEK_GEOMETRY=$geometry+0+0 \
  "$top/scripts/kivoed-xterm.sh" "$work/in.bot" "$work/out.bot" edl "$work/edit.log" \
  >"$work/xterm.log" 2>&1 &
xterm_pid=$!

tek_window() { win=$(xdotool search --name '\(Tek\)$' 2>/dev/null | head -n 1) && [ -n "$win" ]; }
wait_until 20 tek_window || fail "no Tek window appeared ($(cat "$work/xterm.log"))"

# Occurrences of a text in the session output so far.
seen() { grep -a -o -F -- "$1" "$work/session.out" 2>/dev/null | wc -l; }
at_least() { [ "$(seen "$1")" -ge "$2" ]; }
# Crosshair requests (GS ESC SUB) so far: SUB is sent for nothing else.
requests() { tr -dc '\032' <"$work/session.out" 2>/dev/null | wc -c; }
requested() { [ "$(requests)" -ge "$1" ]; }

expect() {  # text count what
  wait_until 30 at_least "$1" "$2" || fail "no \"$1\" from the editor (waiting for $3); the session so far: $(tr -d '\000-\011\013-\037' <"$work/session.out" | tail -n 5)"
}

keys() { xdotool key --delay 50 "$@"; }

# The Tek window's geometry in pixels: xterm draws the 4096-unit page inside
# a 2-pixel inner border, at the one scale that fits 4096 units across and
# 3128 down; an address is rounded down to a multiple of 4. The top of the
# window is at about 3105 units.
read -r gw gh <<<"${geometry/x/ }"
scale=$(awk -v w="$gw" -v h="$gh" 'BEGIN { s = 4096 / (w - 4); if (3128 / (h - 4) > s) s = 3128 / (h - 4); printf "%.6f", s }')

# The plot: the tek4014 screen is 350.5 mm over 4095 units across and
# 270.9 mm over 3116 units up. Its x range runs from the left margin of
# 5 + 8 * 3.4 + 1 = 33.2 mm to 350.5 - 6 = 344.5 mm and holds the sample
# index 0 .. n - 1. A pick at index k + 0.5 is half a sample (151 units,
# 37 pixels) from either neighbour, so it names sample k however the pixel
# rounds; the editor snaps the picked time down to the sample interval.
pick_x() { awk -v k="$1" -v n="$n" -v s="$scale" 'BEGIN {
  mm = 33.2 + (k + 0.5) * (344.5 - 33.2) / (n - 1)
  printf "%d", 2 + mm * 4095 / 350.5 / s + 0.5 }'; }
# Half way up the plot, 200 mm above the bottom of the screen.
pick_y=$(awk -v s="$scale" 'BEGIN { printf "%d", 2 + (3105 - 200 * 3116 / 270.9) / s + 0.5 }')

# Points the crosshair at sample k once the editor has asked for pick r and
# strikes a key. xterm takes a key as the report only after it has read the
# request; the editor's flush of it is seen here first, so wait a moment.
pick() {
  local k=$1 r=$2
  wait_until 30 requested "$r" || fail "the editor did not ask for crosshair pick $r"
  xdotool mousemove --window "$win" "$(pick_x "$k")" "$pick_y"
  sleep 1
  keys a
}

# ---- The session ---------------------------------------------------------
k1=6 k2=15
expect 'Enter Operation Number: ' 1 "the edit menu"

# The plot before any edit, once drawn: non-blank pixels in the top half of
# the page (inside the border). The frame's x axis alone is about 900
# pixels long, the curve and the labels add more.
blank_top=0
shot_ok() {
  xwd -silent -id "$win" | convert xwd:- "$work/shot.png" 2>/dev/null || return 1
  ink=$(convert "$work/shot.png" -crop "$((gw - 8))x$((gh / 2 - 6))+5+5" +repage -colorspace Gray \
    -threshold 50% -format '%[fx:round(w*h*(1-mean))]' info:)
  [ "$ink" -ge 900 ]
}
wait_until 20 shot_ok || blank_top=1

xdotool mousemove --window "$win" "$(pick_x "$k1")" "$pick_y"
keys 1 Return
pick "$k1" 1
pick "$k2" 2
expect 'Enter Required Operation Number: ' 1 "the second menu"
keys 5 Return
expect 'Enter Operation Number: ' 2 "the edit menu again"
keys 1 0 Return
wait_until 30 test -s "$work/status" || fail "the editor did not end after Exit"
wait_until 10 eval "! alive $xterm_pid" || fail "xterm did not close after the editor ended"
wait "$xterm_pid" 2>/dev/null || true
xterm_pid=''

# ---- Checks ----------------------------------------------------------------
errors=0
bad() {
  echo "kivoed-xterm: $*" >&2
  errors=$((errors + 1))
}

[ "$(cat "$work/status")" = 0 ] || bad "the editor ended with status $(cat "$work/status")"
[ "$blank_top" = 0 ] || bad "the screenshot's top half holds ${ink:-no} ink pixels, fewer than 900: no plot"

# The log: the one fix-it line of Delete Between, times in form 2.
line="d $(stamp $k1) $(stamp $k2)"
printf '%s\n' "$line" >"$work/edit.expected"
if ! cmp -s "$work/edit.expected" "$work/edit.log"; then
  bad "the log is not the line \"$line\":"
  sed 's/^/  /' "$work/edit.log" >&2 || true
fi

# The bottle: a delete covers the samples from its begin time up to its end
# time, so samples k1 .. k2 - 1 become missing and the rest keep their
# values; the input stays as it was.
for ((k = 0; k < n; k++)); do
  v=${values[k]}
  ((k >= k1 && k < k2)) && v=$missing
  echo "$(stamp $k) $v"
done >"$work/out.expected"
"$build/bin/bdump" "$work/out.bot" 880101 0 2 | awk '{ print $1, $2 }' >"$work/out.listed"
if ! diff "$work/out.expected" "$work/out.listed" >"$work/out.diff"; then
  bad "the edited bottle differs (expected < > listed):"
  sed 's/^/  /' "$work/out.diff" >&2
fi
for ((k = 0; k < n; k++)); do echo "$(stamp $k) ${values[k]}"; done >"$work/in.expected"
"$build/bin/bdump" "$work/in.bot" 880101 0 2 | awk '{ print $1, $2 }' | cmp -s "$work/in.expected" - ||
  bad "the input bottle changed"

if [ "$errors" -ne 0 ]; then
  KEEP=1
  fail "$errors check(s) failed"
fi
echo "kivoed-xterm: PASS (deleted samples $k1 .. $((k2 - 1)) between picks at $(stamp $k1) and $(stamp $k2); $ink ink pixels in the plot half)"
