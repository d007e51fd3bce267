#!/usr/bin/env bash
# Runs the receive-path fuzzer from the seeds in fuzz/corpus/ for a while and prints what it
# reached. Fails when the fuzzer finds a crash, a sanitizer report or a broken check; the input
# that did it is kept as crash-* (or leak-*, timeout-*) beside the work corpus.
# Usage: run.sh <fuzzer binary> [seconds, default 600] [work corpus dir]
set -euo pipefail

fuzzer=$1
seconds=${2:-600}
work=${3:-$(dirname "$fuzzer")/corpus}
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$work"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

status=0
# -max_len leaves room for several frames cut into many events; -timeout catches a receive
# path that stops being linear.
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/../" "$work" "$seeds" >"$log" 2>&1 || status=$?

tail -n 40 "$log"
if [ "$status" -ne 0 ]; then
  echo "fuzzer failed with status $status" >&2
  exit "$status"
fi
# The last progress line, then the totals.
grep -E '^#[0-9]+' "$log" | tail -n 1
grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log"
