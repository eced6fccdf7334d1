#!/usr/bin/env bash
# Fuzzes the parsers for as long as asked, from a new random seed each run,
# where the test suite tries the same 300 000 inputs every time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   (default: 600 seconds a target,
#                                            every target: key_script, capture_options)
#
# The inputs a run finds go to build/fuzz/long/<target>/, never into the
# committed corpus; a run starts from both. A finding stops its target: the
# fuzzer prints the input's bytes and the check that failed, and this script
# the command that runs that input again.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds=${1:-600}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2; }
(($# > 0)) && shift
targets=("$@")
((${#targets[@]} > 0)) || targets=(key_script capture_options)
for target in "${targets[@]}"; do
  [[ -d $here/tests/fuzz/corpus/$target ]] ||
    { echo "scripts/fuzz.sh: no fuzz target '$target' (there are: key_script, capture_options)" >&2; exit 2; }
done

drape_install_and_enter build test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-external_symbolizer_path=/usr/lib/llvm-14/bin/llvm-symbolizer}
status=0
for target in "${targets[@]}"; do
  fuzzer=build/fuzz/tests/fuzz/${target}_fuzz
  work=build/fuzz/long/$target
  mkdir -p "$work/new-inputs"
  # Each run's findings carry its start time, so that a finding of an
  # earlier run is not reported again.
  findings=$work/$(date +%Y%m%d-%H%M%S)-
  echo "== $target, $seconds s; new inputs in $work/new-inputs"
  if ! "$fuzzer" -seed=0 -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -dict="tests/fuzz/$target.dict" -artifact_prefix="$findings" \
      "$work/new-inputs" "tests/fuzz/corpus/$target"; then
    status=1
    for finding in "$findings"*; do
      if [[ -e $finding ]]; then
        echo "== $target found a fault; run its input again with: $fuzzer $finding"
      fi
    done
  fi
done
exit "$status"
