#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# once optimised, once with AddressSanitizer and UndefinedBehaviorSanitizer.
# Tests that need a display start their own Xvfb, so no display is needed here.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

"$here/scripts/install-deps.sh" build test
cd "$here"
cmake --workflow --preset release
cmake --workflow --preset sanitize
