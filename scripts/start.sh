#!/usr/bin/env bash
# Installs what building and running need, builds the programs and
# drape-capture, and starts one of the programs (the first by default).
set -euo pipefail
source "$(dirname "$0")/common.sh"
program=${1:-${programs[0]}}
if [[ " ${programs[*]} " != *" $program "* ]]; then
  echo "usage: $0 [$(IFS='|'; echo "${programs[*]}")]" >&2
  exit 2
fi

drape_install_and_enter build
# The tests are configured too once what they need is installed
# (./scripts/test.sh installs it), so that this build tree serves both.
tests=OFF
"$here/scripts/install-deps.sh" --check test && tests=ON
cmake --preset release -D DRAPE_BUILD_TESTS=$tests >/dev/null
cmake --build --preset release -j2 --target "${programs[@]}" drape-capture
exec "$here/build/release/$program"
