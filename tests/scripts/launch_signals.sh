#!/usr/bin/env bash
# The launch step of scripts/run.sh under Xvfb, sent SIGNAL once the panel's window shows: it
# ends by that signal and leaves nothing running, neither the panel nor a stand-in device it
# started, nor anything else it started. It says where the panel connects, warns when the
# machine's only IPv4 address is loopback, and the device it starts logs the panel's frames to
# the build folder. With "running-device", a device already answers on the port: the launch
# step uses it, says so, and leaves it running.
# Usage: launch_signals.sh <launch.sh> <build dir> <SIGNAL> [running-device]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/x_session.sh
source "$(dirname "$0")/../support/x_session.sh"

launch=$1
build=$2
signal=$3
mode=${4:-}
manager="$build/app/kv3-manager"
device="$build/tools/kv3-device/kv3-device"

# "<state> <parent> <start time>" of a process, or nothing once it is gone. The command name in
# parentheses may hold blanks.
process_info() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo "${fields[0]} ${fields[1]} ${fields[19]}"
}

# True while the process runs; one that has ended but is not yet reaped does not count.
running() {
  local info
  info=$(process_info "$1")
  [ -n "$info" ] && [ "${info%% *}" != Z ]
}

# "<pid> <start time>" of every process whose parent is $1.
children_of() {
  local entry pid info
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    info=$(process_info "$pid")
    read -r _ parent start <<<"${info:-x x x}"
    [ "$parent" = "$1" ] && echo "$pid $start"
  done
  return 0
}

# The recorded children still running as the same processes (same start time).
left_behind() {
  local pid start info
  while read -r pid start; do
    info=$(process_info "$pid")
    [ -n "$info" ] && [ "${info##* }" = "$start" ] && running "$pid" && echo "$pid"
  done <"$work/children"
  return 0
}

# A failed run must not leave a panel or a device on the port for the next test.
end_test() {
  local pid
  if [ -s "${work:-}/children" ]; then
    for pid in $(left_behind); do
      kill -KILL "$pid" 2>/dev/null || true
    done
  fi
  end_session
}

port_answers() { (exec 3<>/dev/tcp/127.0.0.1/9333) 2>/dev/null; }

begin_session
trap end_test EXIT
start_xvfb
if [ "$mode" = running-device ]; then
  start_device "$device"
  device_log="$work/device.log"
else
  device_log="$build/kv3-device.log"
  rm -f "$device_log"
fi

# Started as from a terminal: bash would otherwise start a background command with SIGINT
# ignored, and a script cannot trap a signal it was started with ignored.
env --default-signal=INT "$launch" "$build" >"$work/launch.log" 2>&1 &
launch_pid=$!
pids+=("$launch_pid")
find_manager_window 20
children_of "$launch_pid" >"$work/children"

# What it said before starting the panel, and what it started.
launched() { cat "$work/launch.log" >&2; fail "$@"; }
grep -q 'the panel connects to 127\.0\.0\.1:9333' "$work/launch.log" \
  || launched "the launch step did not say where the panel connects"
child_running() {
  local pid
  while read -r pid _; do
    [ "$(readlink "/proc/$pid/exe")" = "$1" ] && return 0
  done <"$work/children"
  return 1
}
# Only a machine with an IPv4 address beyond loopback reads a device on 127.0.0.1.
warned() { grep -q "warning: this machine's only IPv4 address is loopback" "$work/launch.log"; }
if [ -z "$(ip -4 -o address show up scope global)" ]; then
  warned || launched "no warning that the panel never links on a machine with loopback alone"
else
  warned && launched "a warning of loopback alone on a machine with another address"
fi
child_running "$manager" || launched "the panel is not a child of the launch step"
if [ "$mode" = running-device ]; then
  grep -q 'already answers on 127\.0\.0\.1:9333' "$work/launch.log" \
    || launched "the launch step did not say that a device already answered"
  child_running "$device" && launched "the launch step started a device beside the running one"
else
  grep -qF "started the stand-in device on 127.0.0.1:9333; it logs the frames it receives to $device_log" \
    "$work/launch.log" || launched "the launch step did not say it started the device and where it logs"
  child_running "$device" || launched "the stand-in device is not a child of the launch step"
fi
wait_for 100 grep -q '^rx .* greeting' "$device_log" \
  || launched "the device's log at $device_log shows no greeting from the panel"

kill -s "$signal" "$launch_pid"
launch_ended() { ! running "$launch_pid"; }
wait_for 150 launch_ended \
  || launched "the launch step was still running 15 s after SIG$signal"
status=0
wait "$launch_pid" || status=$?
expected=$((128 + $(kill -l "$signal")))
[ "$status" = "$expected" ] \
  || launched "the launch step ended with status $status, not $expected (by SIG$signal)"

leftovers=$(left_behind)
if [ -n "$leftovers" ]; then
  for pid in $leftovers; do
    echo "left running: pid $pid, $(tr '\0' ' ' <"/proc/$pid/cmdline")" >&2
  done
  launched "SIG$signal left what the launch step started running"
fi
if [ "$mode" = running-device ]; then
  port_answers || launched "the device that was running before is gone after SIG$signal"
else
  port_answers && launched "something still answers on 127.0.0.1:9333 after SIG$signal"
fi
echo "PASS: SIG$signal ended the launch step and everything it started${mode:+ ($mode left running)}"
