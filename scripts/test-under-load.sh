#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs `make test` several times in a row while busy loops compete for the processors, as on a
# loaded CI machine: the suite must stay green. Builds first, without the load, so that every run
# is the tests alone.
#   scripts/test-under-load.sh [RUNS] [LOOPS]      (default 3 runs beside 8 busy loops)
# Prints one line per run (result, wall time, load average) and exits 1 when any run failed; each
# run's output is kept in build/test-under-load-N.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
loops=${2:-8}
build=${BUILD_DIR:-build}
cd "$root"

make build BUILD_DIR="$build" >/dev/null

busy=()
stop_loops() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_loops EXIT INT TERM
for _ in $(seq "$loops"); do
  sh -c 'while :; do :; done' &
  busy+=("$!")
done

failed=0
for run in $(seq "$runs"); do
  log="$build/test-under-load-$run.log"
  start=$(date +%s)
  if make test BUILD_DIR="$build" >"$log" 2>&1; then result=passed; else result=FAILED; failed=1; fi
  seconds=$(($(date +%s) - start))
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  echo "run $run of $runs beside $loops busy loops: $result in ${seconds} s; ${summary:-no summary}; load average$(uptime | sed 's/.*load average//')"
  [ "$result" = passed ] || grep -E '\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)' "$log" || true
done
exit "$failed"
