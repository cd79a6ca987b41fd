#!/usr/bin/env bash
# The README's test command on a busy machine: every core kept busy by
# stress-ng while scripts/test.sh runs RUNS times in a row (3 by default).
# Fails at the first run that fails. For developers; not part of CI.
#   scripts/test-under-load.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/install-deps.sh" stress-ng
mkdir -p "$root/build"
stress-ng --cpu "$(nproc)" --quiet &
load=$!
# Only the load this script started is stopped, by its process id.
trap 'kill "$load" 2>/dev/null; wait "$load" 2>/dev/null || true' EXIT
for run in $(seq "$runs"); do
  start=$(date +%s)
  "$root/scripts/test.sh" >"$root/build/test-under-load-$run.log" 2>&1 || {
    echo "run $run of $runs failed after $(( $(date +%s) - start )) s: see build/test-under-load-$run.log" >&2
    exit 1
  }
  echo "run $run of $runs passed in $(( $(date +%s) - start )) s under load"
done
