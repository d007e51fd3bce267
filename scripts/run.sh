#!/usr/bin/env bash
# Builds the panel and starts it. When it is built for 127.0.0.1 and no device answers there,
# the stand-in device is started first and stopped when the panel exits (scripts/launch.sh).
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

# The same process goes on as the launch step, so that a signal sent to run.sh reaches it.
exec scripts/launch.sh "$build"
