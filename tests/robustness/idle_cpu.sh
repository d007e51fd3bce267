#!/usr/bin/env bash
# The built program, linked to the stand-in device on 127.0.0.1:9333 and given no input, does
# nothing: under 20 ms of CPU time over 2 s. A timer, a poll or a repaint loop shows here.
# Usage: idle_cpu.sh <kv3-manager> <kv3-device>
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

manager=$1
device=$2

# utime + stime of a process, in clock ticks. The command name in parentheses may hold blanks.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

begin_session
start_device "$device"
start_manager env QT_QPA_PLATFORM=offscreen "$manager"
wait_for 200 grep -q '^rx .* state-request' "$work/device.log" \
  || fail "the panel did not link (no state request reached the device)"
# The state frame is answered at once; let its redraw finish before measuring.
sleep 1
kill -0 "$manager_pid" || fail "the panel exited"

hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$manager_pid")
sleep 2
after=$(cpu_ticks "$manager_pid")
used_ms=$(((after - before) * 1000 / hz))
echo "idle CPU: ${used_ms} ms over 2 s (clock tick $((1000 / hz)) ms)"
[ "$used_ms" -lt 20 ] || fail "the idle panel used ${used_ms} ms of CPU over 2 s"
echo "PASS: the linked, idle panel used ${used_ms} ms of CPU over 2 s"
