#!/usr/bin/env bash
# The README's build for a real device on a machine without Google Benchmark: configure must
# say that the benchmarks are skipped and go on, and the program must build.
# Usage: configure_without_benchmark.sh <cmake> <source dir> <scratch build dir>
set -euo pipefail

cmake=$1
source=$2
build=$3
rm -rf "$build"
"$cmake" -S "$source" -B "$build" -DKV3_DEVICE_ADDRESS=192.0.2.10 \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$build.log" 2>&1 \
  || { cat "$build.log"; echo "FAIL: configure stopped without Google Benchmark" >&2; exit 1; }
grep -q 'Google Benchmark not found: .* skipped' "$build.log" \
  || { cat "$build.log"; echo "FAIL: configure did not say that the benchmarks are skipped" >&2; exit 1; }
"$cmake" --build "$build" --parallel 4 --target kv3-manager \
  || { echo "FAIL: the program did not build without Google Benchmark" >&2; exit 1; }
[ -x "$build/app/kv3-manager" ] || { echo "FAIL: no $build/app/kv3-manager" >&2; exit 1; }
echo "PASS: configured without Google Benchmark (benchmarks skipped) and built the program"
