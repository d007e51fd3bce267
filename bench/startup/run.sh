#!/usr/bin/env bash
# Start-up of the panel against a bare Qt window of the same size, in the same run and under
# the same virtual X server: the time from starting the program to its window being mapped,
# and the peak resident memory (VmHWM) once it shows its content. Runs are interleaved;
# medians are shown. The stand-in device is started on 127.0.0.1:9333, the panel's port.
# Usage: bench/startup/run.sh [build dir] [runs]   (a Release build is what the figures mean)
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source-path=SCRIPTDIR/../..
source tests/support/x_session.sh
source scripts/panel_addresses.sh

build=$(realpath "${1:-build}")
runs=${2:-15}
manager="$build/app/kv3-manager"
bare="$build/bench/startup/bench_bare_window"
device="$build/tools/kv3-device/kv3-device"
for program in "$manager" "$bare" "$device"; do
  [ -x "$program" ] || { echo "missing $program: build the targets first" >&2; exit 1; }
done
address=$(device_address "$build")
[ "$address" = 127.0.0.1 ] \
  || { echo "the panel in $build is built for $address, not the stand-in device on 127.0.0.1" >&2; exit 1; }
[ "$(machine_ipv4)" != 127.0.0.1 ] || {
  echo "this machine's only IPv4 address is loopback: the panel takes the stand-in device on" \
    "127.0.0.1 for the machine itself, never links, and its start-up cannot be measured here" >&2
  exit 1
}

begin_session
start_xvfb
# The panel links to the stand-in device, as it would in use.
start_device "$device"

now_ms() { date +%s%3N; }

# The colour, as "red,green,blue", of the screen pixel at offset ($1, $2) of $window.
pixel_at() {
  import -display "$DISPLAY" -window root -crop "1x1+$((left + $1))+$((top + $2))" \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info: 2>/dev/null
}
pixel_is() { [ "$(pixel_at "$1" "$2")" = "$3" ]; }

# One start: prints "<milliseconds to the window> <VmHWM in KiB>". The peak is read once the
# pixel at ($3, $4) of the window has the colour $5.
measure() {
  local program=$1 title=$2 x=$3 y=$4 colour=$5 start pid shown hwm
  start=$(now_ms)
  "$program" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  # Polled at 5 ms: xdotool's own --sync waits half a second between its tries.
  until window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) \
    && [ -n "$window" ]; do
    sleep 0.005
    [ $(($(now_ms) - start)) -lt 20000 ] || fail "$program: no window titled $title within 20 s"
  done
  shown=$(($(now_ms) - start))
  read_window_geometry
  wait_for 100 pixel_is "$x" "$y" "$colour" \
    || fail "$program: the pixel ($x, $y) of its window is $(pixel_at "$x" "$y"), not $colour, after 10 s"
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  unset 'pids[-1]'
  echo "$shown $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# The bare window is read once it has painted its fill; the panel once cell 0 is lit, as the
# device's state has it: linked, and the state frame's redraw painted.
for _ in $(seq "$runs"); do
  measure "$bare" "Bare Window" 513 316 51,51,51 >>"$work/bare"
  measure "$manager" "KV3 Manager" 40 155 0,255,0 >>"$work/manager"
done

bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
panel_ms=$(cut -d' ' -f1 "$work/manager" | median)
panel_kib=$(cut -d' ' -f2 "$work/manager" | median)
awk -v bm="$bare_ms" -v bk="$bare_kib" -v pm="$panel_ms" -v pk="$panel_kib" -v n="$runs" 'BEGIN {
  printf "runs each:            %d\n", n
  printf "bare window:          %.1f ms to shown, VmHWM %.1f MiB\n", bm, bk / 1024
  printf "KV3 Manager:          %.1f ms to shown, VmHWM %.1f MiB\n", pm, pk / 1024
  printf "time ratio:           %.2fx (target at most 1.5x)\n", pm / bm
  printf "extra peak memory:    %.1f MiB (target at most 15 MiB)\n", (pk - bk) / 1024
}'
