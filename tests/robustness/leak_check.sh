#!/usr/bin/env bash
# The built program under the leak checker: it links to the stand-in device on
# 127.0.0.1:9333, applies a state frame, takes a click on crosspoint cell 0 and is closed
# through its window. Its exit must report no leak but those of the libraries that lsan.supp
# names. Needs a build with AddressSanitizer.
# Usage: leak_check.sh <kv3-manager> <kv3-device> <artifacts dir>
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

manager=$1
device=$2
artifacts=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$artifacts"
begin_session
start_xvfb
start_device "$device"
# Full stacks, so that a leak is told apart by where it was made, not by its last frames.
start_manager env \
  ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=1" \
  "$manager"
find_manager_window 60
wait_for 300 grep -q '^tx 198 bytes state-frame' "$work/device.log" \
  || fail "the panel did not link (no state frame went out)"
# The state frame is taken in the same event as the request is sent: let it be applied.
sleep 1

# Cell 0 (output 1, input 1) lies at pixel (10, 132) of the panel. The device's state has it
# on and a panel without a state frame has it off, so a click that switches it off also shows
# that the frame was applied.
xdotool mousemove --window "$window" 15 137 click 1
wait_for 100 grep -q '^rx .* crosspoint out=0 in=0 level=-8000' "$work/device.log" \
  || fail "the click on cell 0 sent no crosspoint command"

request_close "$window"
# The leak checker runs as the program ends, which takes a while.
wait_for_exit 600 || fail "the panel did not end when its window was closed"
cp "$work/manager.log" "$artifacts/leak_check.log"

grep -q 'ERROR: LeakSanitizer' "$work/manager.log" && fail "leaks reported (log: $artifacts/leak_check.log)"
grep -q 'ERROR: AddressSanitizer\|runtime error' "$work/manager.log" \
  && fail "a sanitizer report (log: $artifacts/leak_check.log)"
[ "$status" -eq 0 ] || fail "the panel ended with status $status"
echo "PASS: linked, applied a state frame, took a click, closed; no leak from our code"
