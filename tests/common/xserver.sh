# Shell helpers of the tests that drive programs in real X windows, sourced
# by them: deadlines, processes started and stopped by PID, and a private
# virtual X server. The sourcing script defines fail MESSAGE and $work.

# Microseconds of the wall clock.
now() { echo $((${EPOCHREALTIME/[.,]/})); }

# Waits up to $1 seconds for the command after it to succeed, trying it
# every 0.1 s (and once more at the deadline).
wait_until() {
  local end=$(($(now) + $1 * 1000000))
  shift
  until "$@"; do
    [ "$(now)" -lt "$end" ] || return 1
    sleep 0.1
  done
}

alive() { kill -0 "$1" 2>/dev/null; }

# Stops a process started here and waits for it, forcibly after 5 s.
stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  if alive "$pid"; then
    kill "$pid" 2>/dev/null || true
    wait_until 5 eval "! alive $pid" || kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# Starts Xvfb with a screen of $1 (WxHxD) on the first free display and
# exports DISPLAY; xvfb_pid is its process. Only the test's own resources
# reach the clients. A server that cannot start fails the test.
start_xserver() {
  export XENVIRONMENT=$work/no-resources
  : >"$XENVIRONMENT"
  unset XUSERFILESEARCHPATH XAPPLRESDIR
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display_ready() { [ -s "$work/display" ] || ! alive "$xvfb_pid"; }
  wait_until 20 display_ready || true
  if ! alive "$xvfb_pid" || ! [ -s "$work/display" ]; then
    sed 's/^/  Xvfb: /' "$work/xvfb.log" >&2 || true
    fail "the X server (Xvfb) could not start, so nothing was tested"
  fi
  DISPLAY=:$(tr -dc 0-9 <"$work/display")
  export DISPLAY
  xdotool getmouselocation >/dev/null 2>&1 || fail "no connection to the X server on $DISPLAY"
}
