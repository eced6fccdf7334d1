#!/usr/bin/env bash
# How long drape-capture takes for 300 frames of drapeA at 640 x 480, beside
# what drawing those 300 frames costs in the program itself (its frame and
# buffer swap in a real window under Xvfb) on the same software renderer.
# Prints the median of several runs of each and their ratio; the capture's
# time is its whole run, start-up and PNG included.
#
#   scripts/bench-capture.sh [RUNS]     (default 7)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-7}
frames=300
camera=20,0,0,-3,2

drape_install_and_enter build test
drape_quiet_build bench drape-capture capture_frame_reference

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

capture_times=()
reference_times=()
for _ in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  build/bench/drape-capture drapeA --frames "$frames" --camera "$camera" --out "$out/drapeA.png"
  end=$(date +%s.%N)
  capture_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
  reference_times+=("$(tests/support/with_xvfb.sh build/bench/bench/capture_frame_reference "$frames" ${camera//,/ })")
done

capture=$(printf '%s\n' "${capture_times[@]}" | median)
reference=$(printf '%s\n' "${reference_times[@]}" | median)
printf 'drape-capture drapeA, %d frames, 640x480, whole run:   %.3f s (runs: %s)\n' "$frames" "$capture" "${capture_times[*]}"
printf 'drapeA drawing the same %d frames in a window:        %.3f s (runs: %s)\n' "$frames" "$reference" "${reference_times[*]}"
awk -v c="$capture" -v r="$reference" 'BEGIN { printf "capture / program: %.2f\n", c / r }'
