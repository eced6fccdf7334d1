#!/usr/bin/env bash
# Installs what building and running need, builds the four programs and
# drape-capture, and starts one of the programs (drapeA by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-drapeA}
case "$program" in
  drapeA|drapeB|drapeC|drapeD) ;;
  *) echo "usage: $0 [drapeA|drapeB|drapeC|drapeD]" >&2; exit 2 ;;
esac

"$here/scripts/install-deps.sh" build
cd "$here"
# The tests are configured too once what they need is installed
# (./scripts/test.sh installs it), so that this build tree serves both.
tests=OFF
"$here/scripts/install-deps.sh" --check test && tests=ON
cmake --preset release -D DRAPE_BUILD_TESTS=$tests >/dev/null
cmake --build --preset release -j2 --target drapeA drapeB drapeC drapeD drape-capture
exec "$here/build/release/$program"
