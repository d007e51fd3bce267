#!/usr/bin/env bash
# Starts the panel of a build, first with the stand-in device when the panel is built for
# 127.0.0.1 and nothing answers there, and stops both when the panel exits or this script gets
# SIGTERM, SIGINT or SIGHUP. The device's log of the frames it receives is <build>/kv3-device.log.
# Usage: scripts/launch.sh <build dir>
# shellcheck disable=SC2317 # stop_all and on_signal run from traps
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/panel_addresses.sh"

build=$(realpath "$1")
manager="$build/app/kv3-manager"
device="$build/tools/kv3-device/kv3-device"
device_log="$build/kv3-device.log"
for program in "$manager" "$device"; do
  [ -x "$program" ] || { echo "launch.sh: missing $program: build it first" >&2; exit 1; }
done
address=$(device_address "$build")
port=9333

say() { echo "launch.sh: $*"; }
warn() { echo "launch.sh: warning: $*" >&2; }

answers() {
  timeout 1 bash -c "exec 3<>/dev/tcp/$address/$port" 2>/dev/null
}

# True while the process runs; one that has ended but is not yet reaped does not count.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

manager_pid=
device_pid=
name_of() {
  case $1 in
    "$manager_pid") echo "the panel" ;;
    "$device_pid") echo "the stand-in device" ;;
    *) echo "process $1" ;;
  esac
}

# Ends every program this script started: SIGTERM, then SIGKILL for any still there after
# 5 s. Bash lists each as a job from the moment it starts, so one that a signal catches
# before its pid is noted is ended too.
stop_all() {
  local started pid
  started=$(jobs -p)
  [ -n "$started" ] || return 0
  for pid in $started; do
    say "stopping $(name_of "$pid")"
    kill "$pid" 2>/dev/null || true
  done
  for pid in $started; do
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.1
    done
    if running "$pid"; then
      warn "$(name_of "$pid") did not end on SIGTERM within 5 s; killing it"
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
}

# Bash runs a trap only once the foreground command has ended, so the panel runs in the
# background and the script waits for it, which a signal interrupts at once. Once all is
# stopped, the script ends by the same signal, as its caller expects.
on_signal() {
  say "got SIG$1"
  stop_all
  trap - "$1" EXIT
  kill -s "$1" $$
}
trap stop_all EXIT
for signal in TERM INT HUP; do
  # shellcheck disable=SC2064 # each trap names its own signal
  trap "on_signal $signal" "$signal"
done

say "the panel connects to $address:$port"
if [ "$address" = 127.0.0.1 ] && [ "$(machine_ipv4)" = 127.0.0.1 ]; then
  warn "this machine's only IPv4 address is loopback, so the panel takes a device on" \
    "127.0.0.1 for the machine itself, leaves its bytes unread and never links (it reports" \
    "\"Link Error\")"
fi

if [ "$address" = 127.0.0.1 ]; then
  if answers; then
    say "something already answers on $address:$port; the panel uses it (no stand-in device started)"
  else
    "$device" --address "$address" --port "$port" >"$device_log" 2>&1 &
    device_pid=$!
    for _ in $(seq 100); do
      grep -q "^listening $address:$port" "$device_log" && break
      running "$device_pid" || break
      sleep 0.1
    done
    grep -q "^listening $address:$port" "$device_log" || {
      cat "$device_log" >&2
      echo "launch.sh: the stand-in device did not listen on $address:$port within 10 s" >&2
      exit 1
    }
    say "started the stand-in device on $address:$port; it logs the frames it receives to $device_log"
  fi
fi

"$manager" &
manager_pid=$!
status=0
wait "$manager_pid" || status=$?
manager_pid=
say "the panel ended (status $status)"
exit "$status"
