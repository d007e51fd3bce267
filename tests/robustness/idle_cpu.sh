#!/usr/bin/env bash
# The built program, linked to the stand-in device on 127.0.0.1:9333 and given no input, does
# nothing: under 20 ms of CPU time over 2 s. A timer, a poll or a repaint loop shows here.
# Usage: idle_cpu.sh <kv3-manager> <kv3-device>
set -euo pipefail

manager=$1
device=$2
work=$(mktemp -d)
pids=()

cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- device output" >&2
  cat "$work/device.log" >&2 || true
  echo "--- panel output" >&2
  cat "$work/manager.log" >&2 || true
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# utime + stime of a process, in clock ticks. The command name in parentheses may hold blanks.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

"$device" --address 127.0.0.1 --port 9333 >"$work/device.log" 2>&1 &
pids+=($!)
wait_for 100 grep -q '^listening 127.0.0.1:9333' "$work/device.log" \
  || fail "the stand-in device did not listen on 127.0.0.1:9333"

QT_QPA_PLATFORM=offscreen "$manager" >"$work/manager.log" 2>&1 &
manager_pid=$!
pids+=("$manager_pid")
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
