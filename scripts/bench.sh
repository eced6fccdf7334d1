#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them: for each
# program, one time step with its data in the caches and pushed out of them,
# the step beside the machine floor, and the whole frame beside the same GL
# calls without the simulation. Prints medians.
# Extra arguments go to every benchmark binary (e.g. --benchmark_filter=step).
set -euo pipefail
source "$(dirname "$0")/common.sh"

drape_install_and_enter build test
drape_quiet_build bench

run() {
  "$@" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
       --benchmark_display_aggregates_only=true 2>&1 | grep -E '^Run on|_median|^Benchmark' || true
}
for program in "${programs[@]}"; do
  binary="build/bench/bench/bench_$program"
  [[ -x "$binary" ]] || continue
  echo "== $program: one time step"
  run "$binary" "$@"
done

for program in "${programs[@]}"; do
  binary="build/bench/bench/bench_frame_$program"
  [[ -x "$binary" ]] || continue
  echo "== $program: one whole frame on Mesa's software renderer"
  if [[ -n "${DISPLAY:-}" ]]; then
    run "$binary" "$@"
  else
    run tests/support/with_xvfb.sh "$binary" "$@"
  fi
done
