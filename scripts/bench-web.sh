#!/usr/bin/env bash
# The browser build, measured: each program's frames a second in headless
# Chromium beside an empty page's animation frames, each program's step as
# WebAssembly (run by node) beside the desktop's plain build of the same
# step, and what each program's page loads, gzipped.
#
#   scripts/bench-web.sh [SECONDS]     (how long each frame rate is counted; default 5)
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${1:-5}

drape_install_and_enter build test web
drape_quiet_build web
drape_quiet_build bench-plain "${programs[@]/#/step_timing_}"

echo "== frames a second in headless Chromium (SwiftShader), windowed"
NODE_PATH=/usr/share/nodejs node tests/web/frame_rate.mjs build/web "$seconds"

echo "== one step, from a sheet that has fallen 400 frames: WebAssembly in node, then the desktop's plain build"
for program in "${programs[@]}"; do
  printf 'wasm:   '; node --no-experimental-fetch "build/emscripten/bench/step_timing_$program.js"
  printf 'native: '; "build/bench-plain/bench/step_timing_$program"
done

echo "== what each program's page loads (the program's .wasm and .js), gzipped -9"
for program in "${programs[@]}"; do
  wasm=$(gzip -9c "build/web/$program.wasm" | wc -c)
  js=$(gzip -9c "build/web/$program.js" | wc -c)
  printf '%s: %d + %d = %d bytes\n' "$program" "$wasm" "$js" $((wasm + js))
done
