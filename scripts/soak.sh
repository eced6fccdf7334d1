#!/usr/bin/env bash
# The long soak: every program for 100 000 frames, each one drawn on GL in a
# real window on its own Xvfb, under a seeded random stream of keys, window
# events and 200 fullscreen toggles, checked after every pass. The test suite
# runs a shorter mix of the same (mostly step-only frames).
#
#   scripts/soak.sh [BUILD_DIR] [-- SOAK ARGS...]
#
# BUILD_DIR defaults to build/release (configure it with the release preset;
# a build with -DDRAPE_SANITIZE=ON works too, several times slower). SOAK
# ARGS replace the defaults, e.g. to replay a failure:
#   scripts/soak.sh build/release -- --frames 100000 --gl-every 1 --toggles 200 --seed 1234
# A run prints its seed; a failure prints the pass and the command that
# replays it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=${1:-$here/build/release}
[[ $# -gt 0 ]] && shift
[[ ${1:-} == "--" ]] && shift
if [[ $# -gt 0 ]]; then
  args=("$@")
else
  args=(--frames 100000 --gl-every 1 --toggles 200 --seed "$(date +%s)")
fi

cmake --build "$build" -j2 --target "${programs[@]/%/_soak}"
export LP_NUM_THREADS=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tests/support/lsan.supp:print_suppressions=0:use_tls=0}
# Peak memory and time per program, where GNU time is there to tell them.
timer=()
[[ -x /usr/bin/time ]] && timer=(/usr/bin/time -f "%C: %e s, max RSS %M KB")
status=0
for program in "${programs[@]}"; do
  ${timer[@]+"${timer[@]}"} \
    "$here/tests/support/with_xvfb.sh" "$build/tests/soak/${program}_soak" "${args[@]}" || status=1
done
exit $status
