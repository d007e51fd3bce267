#!/usr/bin/env bash
# Start-up of the panel against a bare Qt window of the same size, in the same run and under
# the same virtual X server: the time from starting the program to its window being mapped,
# and the peak resident memory (VmHWM) once it is up. Runs are interleaved; medians are shown.
# Usage: bench/startup/run.sh [build dir] [runs]   (a Release build is what the figures mean)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${2:-15}
manager="$build/app/kv3-manager"
bare="$build/bench/startup/bench_bare_window"
device="$build/tools/kv3-device/kv3-device"
for program in "$manager" "$bare" "$device"; do
  [ -x "$program" ] || { echo "missing $program: build the targets first" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# The panel links to the stand-in device, as it would in use.
"$device" --address 127.0.0.1 --port 9333 --quiet >/dev/null 2>&1 &
pids+=($!)
sleep 0.3

now_ms() { date +%s%3N; }

# One start: prints "<milliseconds to the window> <VmHWM in KiB>".
measure() {
  local program=$1 title=$2 start pid shown hwm
  start=$(now_ms)
  "$program" >/dev/null 2>&1 &
  pid=$!
  # Polled at 5 ms: xdotool's own --sync waits half a second between its tries.
  until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    sleep 0.005
    kill -0 "$pid" 2>/dev/null || { echo "$program exited" >&2; return 1; }
    [ $(( $(now_ms) - start )) -lt 20000 ] || { echo "$program: no window" >&2; return 1; }
  done
  shown=$(( $(now_ms) - start ))
  sleep 0.5 # let the panel link and redraw before the peak is read
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$shown $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

for _ in $(seq "$runs"); do
  measure "$bare" "Bare Window" >>"$work/bare"
  measure "$manager" "KV3 Manager" >>"$work/manager"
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
