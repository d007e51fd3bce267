#!/usr/bin/env bash
# Builds the panel and starts it. When it is built for 127.0.0.1 and no device answers there,
# the stand-in device is started first and stopped when the panel exits.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: the panel needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set" >&2
  exit 1
fi

scripts/deps.sh
build=${KV3_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$build" --parallel "$(nproc)" --target kv3-manager kv3-device

address=$(sed -n 's/^KV3_DEVICE_ADDRESS:[A-Z]*=//p' "$build/CMakeCache.txt")
port=9333

device_answers() {
  timeout 1 bash -c "exec 3<>/dev/tcp/$1/$2" 2>/dev/null
}

device_pid=
stop_device() {
  if [ -n "$device_pid" ]; then
    kill "$device_pid" 2>/dev/null || true
    wait "$device_pid" 2>/dev/null || true
  fi
}
trap stop_device EXIT

if [ "$address" = 127.0.0.1 ] && ! device_answers 127.0.0.1 "$port"; then
  "$build/tools/kv3-device/kv3-device" --address 127.0.0.1 --port "$port" --quiet &
  device_pid=$!
  for _ in $(seq 50); do
    device_answers 127.0.0.1 "$port" && break
    kill -0 "$device_pid" 2>/dev/null || { echo "run.sh: the stand-in device did not start" >&2; exit 1; }
    sleep 0.1
  done
  echo "run.sh: started the stand-in device on 127.0.0.1:$port"
fi

"$build/app/kv3-manager"
