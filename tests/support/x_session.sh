# The built program and the stand-in device for a test script, on the program's fixed
# 127.0.0.1:9333, optionally under a private Xvfb. Source it, then:
#
#   begin_session            makes the scratch folder $work and a trap that ends every process
#                            started here and removes $work when the script exits
#   fail MESSAGE...          prints the message and the device and panel output, exits 1
#   wait_for TENTHS CMD...   waits up to TENTHS tenths of a second for CMD to succeed
#   start_xvfb               starts Xvfb on a display it chooses itself and points DISPLAY and
#                            Qt's xcb platform at it
#   start_device DEVICE      starts the stand-in device on 127.0.0.1:9333, logging to
#                            $work/device.log, and waits until it listens
#   start_manager CMD...     starts the program (CMD, e.g. `env VAR=value manager`; env keeps
#                            the pid) logging to $work/manager.log; its pid is $manager_pid
#   find_manager_window SECONDS
#                            waits for the visible window titled "KV3 Manager"; its id is
#                            $window
#   read_window_geometry     sets $width, $height and the screen position $left, $top of
#                            $window
#   start_shown_manager MANAGER DEVICE ARTIFACTS
#                            for a script that drives the shown window: sets $manager,
#                            $device and $artifacts (and makes that folder), then all of the
#                            above in turn, with 20 s for the window to appear
#   find_message_box SECONDS waits for a second visible window titled "KV3 Manager" (the
#                            message box carries the program's name); its id is $box
#   is_viewable WINDOW       true while WINDOW exists and is mapped and viewable
#   request_close WINDOW     asks WINDOW to close as a window manager's close box does
#   wait_for_exit TENTHS     waits up to TENTHS tenths of a second for the program to end;
#                            its exit status is then $status
# shellcheck shell=bash

begin_session() {
  work=$(mktemp -d)
  pids=()
  trap end_session EXIT
}

# Each process gets SIGTERM and 10 s to end, then SIGKILL, so that a process that ignores the
# request cannot hold the script.
end_session() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    if ! wait_for 100 process_gone "$pid"; then
      echo "end_session: process $pid did not end within 10 s of SIGTERM; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

process_gone() {
  ! kill -0 "$1" 2>/dev/null
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/device.log" ] && { echo "--- device output" >&2; cat "$work/device.log" >&2; }
  [ -f "$work/manager.log" ] && { echo "--- panel output" >&2; cat "$work/manager.log" >&2; }
  exit 1
}

wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

start_device() {
  "$1" --address 127.0.0.1 --port 9333 >"$work/device.log" 2>&1 &
  pids+=($!)
  wait_for 100 grep -q '^listening 127.0.0.1:9333' "$work/device.log" \
    || fail "the stand-in device did not listen on 127.0.0.1:9333"
}

start_manager() {
  "$@" >"$work/manager.log" 2>&1 &
  manager_pid=$!
  pids+=("$manager_pid")
}

find_manager_window() {
  window=$(timeout "$1" xdotool search --sync --onlyvisible --name '^KV3 Manager$' | head -n1) \
    || fail "no window titled KV3 Manager appeared"
}

# shellcheck disable=SC2034 # the geometry is for the sourcing script
read_window_geometry() {
  local info
  info=$(xwininfo -id "$window")
  width=$(sed -n 's/^ *Width: //p' <<<"$info")
  height=$(sed -n 's/^ *Height: //p' <<<"$info")
  left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

start_shown_manager() {
  manager=$1
  device=$2
  artifacts=$3
  mkdir -p "$artifacts"
  begin_session
  start_xvfb
  start_device "$device"
  start_manager "$manager"
  find_manager_window 20
  read_window_geometry
}

find_message_box() {
  wait_for $(($1 * 10)) find_other_manager_window \
    || fail "no message box titled KV3 Manager appeared beside the window"
}

find_other_manager_window() {
  box=$(xdotool search --onlyvisible --name '^KV3 Manager$' | grep -vx "$window" | head -n1)
  [ -n "$box" ]
}

is_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

request_close() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/../robustness/close_window.py" "$1" \
    || fail "the close request to window $1 could not be sent"
}

# shellcheck disable=SC2034 # the status is for the sourcing script
wait_for_exit() {
  wait_for "$1" manager_ended || return 1
  status=0
  wait "$manager_pid" || status=$?
}

manager_ended() {
  process_gone "$manager_pid"
}
