#!/usr/bin/env bash
# Builds the programs for the browser into build/web/ and serves that
# folder on this machine; open the address it prints. build/web/ is a static
# folder: any web server can serve it as it is.
#
#   scripts/web.sh [PORT]     (default 8000)
set -euo pipefail
source "$(dirname "$0")/common.sh"
port=${1:-8000}

drape_install_and_enter build web
cmake --preset web >/dev/null
cmake --build --preset web --target "${programs[@]}" drape_web_pages
echo "drape in a browser: http://127.0.0.1:$port/  (Ctrl-C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
