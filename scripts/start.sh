#!/usr/bin/env bash
# Installs what is missing, builds, and starts one of the programs (drapeA by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-drapeA}
case "$program" in
  drapeA|drapeB|drapeC|drapeD) ;;
  *) echo "usage: $0 [drapeA|drapeB|drapeC|drapeD]" >&2; exit 2 ;;
esac

"$here/scripts/install-deps.sh"
cd "$here"
cmake --preset release >/dev/null
cmake --build --preset release --target "$program"
exec "$here/build/release/$program"
