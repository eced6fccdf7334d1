#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite: once
# optimised, once with AddressSanitizer and UndefinedBehaviorSanitizer, the
# web build's tests in headless Chromium, which compare the browser's cloth
# with the optimised build's, and the parsers' fuzz targets for a bounded
# time from their corpora. First, the C++ files' layout (check-format.sh).
# Tests that need a display start their own Xvfb, so no display is needed
# here.
set -euo pipefail
source "$(dirname "$0")/common.sh"

drape_install_and_enter build test web
./scripts/check-format.sh
cmake --workflow --preset release
cmake --workflow --preset sanitize
cmake --workflow --preset web
cmake --workflow --preset fuzz
