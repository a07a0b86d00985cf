#!/usr/bin/env bash
# The plot program and the editor in real xterm windows, with KIVODEV unset
# so that the programs pick the device themselves: a VT340 xterm (sixel
# images) and a plain xterm (its Tek window). Each check starts its own
# xterm on a private X server (Xvfb) and drives it with xdotool:
#
#   sixel_plot  kivo in the VT340 xterm: a sixel image at the top-left of
#               the text area, the same picture tek2svg makes of the stream
#   tek_plot    kivo in a plain xterm: the Tek window opens and shows the
#               same picture
#   sixel_edit  kivoed in the VT340 xterm: Delete Between with two mouse
#               clicks on the image, checked in the edited bottle
#   tek_edit    kivoed in a plain xterm: the same with two clicks in the
#               Tek window's crosshair
#
#   tests/terminals/run.sh [build-dir [check ...]]   (default: build, all)
#
# A picture matches when every ink pixel of the frame and the curve in one
# has ink of the other within 2 pixels (the labels' fonts differ, so only
# the inside of the frame counts). Needs xvfb, xterm, xdotool, x11-apps
# (xwd), imagemagick (convert) and xfonts-base; scripts/deps.sh installs
# them when run as root. Ends with status 0 only when every check passed; an
# X server that cannot start is a failure, never a pass. KEEP=1 keeps the
# work folder, as does a failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
shift $(($# > 0 ? 1 : 0))
all=(sixel_plot tek_plot sixel_edit tek_edit)
checks=("$@")
[ $# -gt 0 ] || checks=("${all[@]}")

fail() {
  echo "terminals: FAIL: $*" >&2
  exit 1
}

for c in "${checks[@]}"; do
  [[ " ${all[*]} " == *" $c "* ]] || fail "no check \"$c\" (the checks: ${all[*]})"
done
"$top/scripts/deps.sh" xvfb xterm xdotool x11-apps imagemagick xfonts-base ||
  fail "the X packages are missing (scripts/deps.sh xvfb xterm xdotool x11-apps imagemagick xfonts-base, as root)"
for tool in Xvfb xterm xdotool xwd convert identify; do
  command -v "$tool" >/dev/null || fail "$tool not found"
done
for prog in kivo kivoed mkbot bdump tek2svg; do
  [ -x "$build/bin/$prog" ] || fail "$build/bin/$prog not built (cmake --build $build)"
done

work=$(mktemp -d /tmp/terminals.XXXXXX)
# shellcheck source=../common/xserver.sh
. "$top/tests/common/xserver.sh"
xvfb_pid=''

cleanup() {
  stop "$xvfb_pid"
  if [ "${KEEP:-0}" = 1 ]; then
    echo "terminals: work folder kept: $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---- The X server, on the first free display it finds -------------------
# Wide enough for a Tek window and its text window side by side.
start_xserver 1600x1024x24

# ---- The bottle: 25 hourly 16-bit samples from 880101 --------------------
n=25
values=()
for ((k = 0; k < n; k++)); do values+=($((100 + (k * 37) % 50 + 4 * k))); done
printf '%s\n' "${values[@]}" | "$build/bin/mkbot" "$work/in.bot" 880101 99999 3600 0 >"$work/mkbot.log"
chmod a-w "$work/in.bot"
missing=32767   # the missing value of a new 16-bit bottle
# Sample k's time in the form the edit menu writes for years 1950-2049.
stamp() { printf '8801%02d%02d0000' $((1 + $1 / 24)) $(($1 % 24)); }

# The picture kivo's plot of it leaves on the screen: the same stream that
# goes to any of today's terminals, written to a file on the tek4014 row.
KIVODEV=tek4014 "$build/bin/kivo" f "$work/in.bot" outfile "$work/ref.tek" >"$work/ref.log" 2>&1 ||
  fail "kivo could not write the plot stream: $(cat "$work/ref.log")"
"$build/bin/tek2svg" -o "$work/ref.png" "$work/ref.tek" || fail "tek2svg could not draw the plot stream"

# ---- Pictures ----------------------------------------------------------------
# The ink of a picture as a mask, white where there is ink: whatever is
# darker than mid-grey on the white paper.
ink() { convert "$1" -colorspace Gray -threshold 50% -negate "$2"; }

# The first and last row (cols: column) of a mask that is more than 40 %
# ink: the frame's two long lines.
long_lines() { # mask rows|cols
  local size
  if [ "$2" = rows ]; then size=1x$(identify -format %h "$1")\!; else size=$(identify -format %w "$1")x1\!; fi
  convert "$1" -scale "$size" -depth 8 txt:- | awk -F'[,:( ]+' -v axis="$2" '
    NR > 1 && $3 > 0.4 * 255 { i = axis == "rows" ? $2 : $1; if (first == "") first = i; last = i }
    END { if (first != "") print first, last }'
}

# The rectangle of the plot's frame in a mask, as a crop geometry.
frame_of() {
  local x0 x1 y0 y1
  read -r y0 y1 <<<"$(long_lines "$1" rows)"
  read -r x0 x1 <<<"$(long_lines "$1" cols)"
  [ -n "${y1:-}" ] && [ -n "${x1:-}" ] && [ $((x1 - x0)) -gt 100 ] && [ $((y1 - y0)) -gt 100 ] || return 1
  echo "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0"
}

# Ink pixels of mask $1 with no ink of mask $2 within 2 pixels, inside the
# rectangle $3; ink just outside the rectangle counts as a neighbour.
strays() {
  convert "$1" -crop "$3" +repage \( "$2" -morphology Dilate Disk:2 -crop "$3" +repage -negate \) \
    -compose Multiply -composite -format '%[fx:round(mean*w*h)]' info:
}
inked() { convert "$1" -crop "$2" +repage -format '%[fx:round(mean*w*h)]' info:; }

# Whether screen mask $1 shows the reference mask $2 of the same size: both
# ways, no ink inside the reference's frame farther than 2 pixels from ink
# of the other. Leaves the counts in $verdict.
same_picture() {
  local frame a b sa sb
  frame=$(frame_of "$2") || { verdict="the reference has no frame"; return 1; }
  a=$(inked "$1" "$frame") b=$(inked "$2" "$frame")
  sa=$(strays "$1" "$2" "$frame") sb=$(strays "$2" "$1" "$frame")
  verdict="inside the frame $frame: $a ink pixels on the screen, $sa of them off the reference; $b in the reference, $sb of them missing on the screen"
  [ "$sa" -eq 0 ] && [ "$sb" -eq 0 ]
}

# A screenshot of window $1 without its border; fails quietly while the
# window is not yet on the screen.
shoot() { xwd -silent -nobdrs -id "$1" 2>/dev/null | convert xwd:- "$2" 2>/dev/null; }

# ---- The terminals -------------------------------------------------------------
# Text and cursor in the colour of the background, so that on the screen of
# a VT340 xterm nothing but an image differs from it.
bg='#204060'
vt340=(-ti vt340 -xrm 'XTerm*numColorRegisters: 256' -bg "$bg" -fg "$bg" -cr "$bg" -geometry 170x72+0+0)
# The Tek window at 1028 x 786 pixels, which inside its 2-pixel inner border
# is 4 units to a pixel across 4096 units and down 3128 (xterm's page and its
# margins), with the size-3 characters that fit the plot's cells (see
# scripts/kivoed-xterm.sh) and xterm's own crosshair terminator (none). Its
# text window lies beside it.
tek=(-geometry 80x24+1100+0 -xrm 'XTerm*tekGeometry: 1028x786+0+0'
  -xrm 'XTerm*tek4014*initialFont: 3' -xrm 'XTerm*tek4014*font3: 8x13')

xterm_pid='' dir=''

# Starts xterm with the options given, its output logged to
# $dir/session.out, the programs' device left for them to choose.
start_xterm() {
  env -u KIVODEV xterm -l -lf "$dir/session.out" -title "terminals-$check" "$@" >"$dir/xterm.log" 2>&1 &
  xterm_pid=$!
}

# The text window of this check's xterm, by its title, or the Tek window
# (one xterm runs at a time); either leaves the window in $win.
text_window() { win=$(xdotool search --name "^terminals-$check\$" 2>/dev/null | head -n 1) && [ -n "$win" ]; }
tek_window() { win=$(xdotool search --name '\(Tek\)$' 2>/dev/null | head -n 1) && [ -n "$win" ]; }

# What the program wrote to the terminal, as text, and to its stderr.
said() {
  echo "the program wrote \"$(tr '\n' ' ' <"$dir/session.out" | tr -d '\000-\037' | head -c 160)\"" \
    "and on stderr \"$(head -c 300 "$dir/stderr" 2>/dev/null)\""
}

# The program's exit status, which the wrapper writes when it ends.
ended() { [ -s "$dir/status" ]; }
status_ok() { [ "$(cat "$dir/status")" = 0 ] || fail "$1 ended with status $(cat "$dir/status"); $(said)"; }

# The image in a screenshot of a VT340 xterm: the rectangle that is not the
# background, as W H X Y.
image_box() { convert "$1" -fill none -fuzz 2% -opaque "$bg" -format '%@' info: 2>/dev/null | tr 'x+' '  '; }

# Waits for a plot image at the top-left of the text area, inside the
# 2-pixel inner border, with the screen's proportions; leaves its size in
# $iw $ih and the screenshot in $dir/shot.png.
image_shown() {
  shoot "$win" "$dir/shot.png" || return 1
  read -r iw ih ix iy <<<"$(image_box "$dir/shot.png")"
  [ "${iw:-0}" -gt 100 ] && [ "$ix" = 2 ] && [ "$iy" = 2 ] &&
    awk -v w="$iw" -v h="$ih" 'BEGIN { r = w / h / (4096 / 3120); exit !(r > 0.98 && r < 1.02) }'
}
wait_image() {
  wait_until 20 image_shown ||
    fail "no plot image at the top-left of the text area (the screen differs from the background in ${iw:-0}x${ih:-0}+${ix:-0}+${iy:-0})$(tek_window && echo '; a Tek window opened instead'); $(said)"
}

# ---- 1. kivo in a VT340 xterm: a sixel image ---------------------------------
# The wrapper keeps the window open once the plot is done.
plot_wrapper() {
  cat >"$dir/plot.sh" <<EOF
#!/usr/bin/env bash
"$build/bin/kivo" f "$work/in.bot" 2>"$dir/stderr"
echo \$? >"$dir/status"
exec sleep 3600
EOF
  chmod +x "$dir/plot.sh"
}

sixel_plot() {
  plot_wrapper
  start_xterm "${vt340[@]}" -e "$dir/plot.sh"
  wait_until 20 text_window || fail "no xterm window appeared ($(cat "$dir/xterm.log"))"
  wait_until 20 ended || fail "kivo did not end"
  status_ok kivo
  wait_image
  # The reference drawn at the image's size: a pixel of the image is
  # 4096 / W units across and 3120 / H up.
  ink "$dir/shot.png" "$dir/screen.png"
  convert "$dir/screen.png" -crop "${iw}x${ih}+2+2" +repage "$dir/screen.png"
  ink "$work/ref.png" "$dir/ref.png"
  convert "$dir/ref.png" -scale "${iw}x${ih}!" -threshold 0 "$dir/ref.png"
  same_picture "$dir/screen.png" "$dir/ref.png" || fail "the ${iw}x${ih} image is not kivo's plot: $verdict"
  note="${iw}x${ih} image; $verdict"
}

# ---- 2. kivo in a plain xterm: the Tek window -------------------------------
# xterm's page top is at about 3104 units, 2 pixels inside the border,
# where the reference's is at 3119: the reference is the window less 2
# columns at the left and 2 rows lower.
tek_drawn() {
  shoot "$win" "$dir/shot.png" || return 1
  ink "$dir/shot.png" "$dir/screen.png"
  convert "$dir/screen.png" -background black -extent 1024x780+2-2 "$dir/screen.png"
  same_picture "$dir/screen.png" "$dir/ref.png"
}

tek_plot() {
  plot_wrapper
  start_xterm "${tek[@]}" -e "$dir/plot.sh"
  wait_until 20 ended || fail "kivo did not end"
  status_ok kivo
  wait_until 10 tek_window ||
    fail "no Tek window opened; $(said)"
  ink "$work/ref.png" "$dir/ref.png"
  wait_until 10 tek_drawn || fail "the Tek window does not show kivo's plot: $verdict"
  note=$verdict
}

# ---- 3. kivoed: Delete Between with two picks ----------------------------------
# Both sessions choose operation 1, pick samples k1 and k2, leave the
# second menu with 5 and end with 10; the bottle must then lack samples
# k1 .. k2 - 1 and the log hold the one line of the delete.
k1=6 k2=15

edit_wrapper() {
  cat >"$dir/edit.sh" <<EOF
#!/usr/bin/env bash
"$build/bin/kivoed" f "$work/in.bot" "$dir/out.bot" edl "$dir/edit.log" 2>"$dir/stderr"
echo \$? >"$dir/status"
EOF
  chmod +x "$dir/edit.sh"
}

# Occurrences of a text in the session output so far.
seen() { grep -a -o -F -- "$1" "$dir/session.out" 2>/dev/null | wc -l; }
at_least() { [ "$(seen "$1")" -ge "$2" ]; }
expect() { # text count what
  wait_until 30 at_least "$1" "$2" ||
    fail "no \"$1\" from the editor (waiting for $3); the session so far: $(tr -d '\000-\011\013-\037' <"$dir/session.out" | tail -c 300)"
}
keys() { xdotool key --delay 50 "$@"; }

# The plot: the tek4014 screen is 350.5 mm over 4095 units across and
# 270.9 mm over 3116 units up. Its x range runs from the left margin of
# 5 + 8 * 3.4 + 1 = 33.2 mm to 350.5 - 6 = 344.5 mm and holds the sample
# index 0 .. n - 1. A pick at index k + 0.5 is half a sample (151 units)
# from either neighbour, so it names sample k however the pixel rounds; the
# editor snaps the picked time down to the sample interval. The picks are
# half way up the top half, 200 mm above the bottom of the screen.
pick_units_x() { awk -v k="$1" -v n="$n" 'BEGIN { print (33.2 + (k + 0.5) * (344.5 - 33.2) / (n - 1)) * 4095 / 350.5 }'; }
pick_units_y=$(awk 'BEGIN { print 200 * 3116 / 270.9 }')

# The session in a terminal of a kind ($1: sixel or tek), whose
# ${1}_requested r waits until the editor has asked for pick r and whose
# ${1}_pick k picks sample k.
edit_session() {
  expect 'Enter Operation Number: ' 1 "the edit menu"
  keys 1 Return
  wait_until 30 "$1_requested" 1 || fail "the editor did not ask for pick 1; $(said)"
  "$1_pick" "$k1"
  wait_until 30 "$1_requested" 2 || fail "the editor did not ask for pick 2; $(said)"
  "$1_pick" "$k2"
  expect 'Enter Required Operation Number: ' 1 "the second menu"
  keys 5 Return
  expect 'Enter Operation Number: ' 2 "the edit menu again"
  keys 1 0 Return
  wait_until 30 ended || fail "the editor did not end after Exit"
  status_ok kivoed
  wait_until 10 eval "! alive $xterm_pid" || fail "xterm did not close after the editor ended"
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=''
  check_bottle
}

check_bottle() {
  local line k v
  line="d $(stamp $k1) $(stamp $k2)"
  printf '%s\n' "$line" | cmp -s - "$dir/edit.log" || fail "the log is not the line \"$line\": $(cat "$dir/edit.log")"
  for ((k = 0; k < n; k++)); do
    v=${values[k]}
    ((k >= k1 && k < k2)) && v=$missing
    echo "$(stamp $k) $v"
  done >"$dir/out.expected"
  "$build/bin/bdump" "$dir/out.bot" 880101 0 2 | awk '{ print $1, $2 }' >"$dir/out.listed"
  diff "$dir/out.expected" "$dir/out.listed" >"$dir/out.diff" ||
    fail "the edited bottle differs (expected < > listed): $(cat "$dir/out.diff")"
  note="deleted samples $k1 .. $((k2 - 1)) between picks at $(stamp $k1) and $(stamp $k2)"
}

# In the VT340 xterm the crosshair is the mouse: for each pick the editor
# turns on any-event tracking (CSI ? 1003 h), once it knows whether the
# reports come in pixels, and a click on the image's pixel of the sample is
# the pick.
sixel_requested() { [ "$(grep -a -o -E $'\e\\[\\?100[0-3]h' "$dir/session.out" | wc -l)" -ge "$1" ]; }
sixel_pick() {
  local x y
  x=$(awk -v u="$(pick_units_x "$1")" -v w="$iw" 'BEGIN { printf "%d", 2 + u * w / 4096 }')
  y=$(awk -v u="$pick_units_y" -v h="$ih" 'BEGIN { printf "%d", 2 + (3120 - u) * h / 3120 }')
  xdotool mousemove --window "$win" "$x" "$y" click 1
}

sixel_edit() {
  edit_wrapper
  start_xterm "${vt340[@]}" -e "$dir/edit.sh"
  wait_until 20 text_window || fail "no xterm window appeared ($(cat "$dir/xterm.log"))"
  wait_image
  xdotool mousemove --window "$win" 200 200
  edit_session sixel
  note="$note (${iw}x${ih} image)"
}

# In the Tek window the crosshair follows the pointer and a click is the
# key of the report (GS ESC SUB asks for it). xterm takes the click as the
# report only after it has read the request, and it logs what it reads
# before it acts on it, so the click follows the request in the log.
tek_requested() { [ "$(tr -dc '\032' <"$dir/session.out" | wc -c)" -ge "$1" ]; }
tek_pick() {
  local x y
  x=$(awk -v u="$(pick_units_x "$1")" 'BEGIN { printf "%d", 2 + u / 4 + 0.5 }')
  y=$(awk -v u="$pick_units_y" 'BEGIN { printf "%d", 2 + (3104 - u) / 4 + 0.5 }')
  xdotool mousemove --window "$win" "$x" "$y" click 1
}

tek_edit() {
  edit_wrapper
  start_xterm "${tek[@]}" -e "$dir/edit.sh"
  wait_until 20 tek_window || fail "no Tek window opened; $(said)"
  xdotool mousemove --window "$win" 500 200
  edit_session tek
}

# ---- The checks, each in a subshell that stops its xterm ---------------------
passed=0 failed=0
for check in "${checks[@]}"; do
  dir=$work/$check
  mkdir "$dir"
  started=$(now)
  set +e
  (
    set -e
    trap 'stop "$xterm_pid"' EXIT
    note=''
    "$check"
    echo "terminals: $check: PASS ($note)"
  )
  rc=$?
  set -e
  if [ "$rc" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "terminals: $check failed; its files: $dir" >&2
    KEEP=1
  fi
  echo "terminals: $check took $(awk -v us=$(($(now) - started)) 'BEGIN { printf "%.1f", us / 1e6 }') s"
done
echo "terminals: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
