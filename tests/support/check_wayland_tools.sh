#!/usr/bin/env bash
# check_wayland_tools.sh: checks that the machine has the compositors the
# Wayland tests run the programs under, and names the Debian package of
# whatever is missing. Quiet and status 0 when all is there.
set -uo pipefail

missing=()
need() {
  local package=$1 command=$2
  command -v "$command" >/dev/null 2>&1 || missing+=("$package (it installs $command)")
}

need weston weston
need xwayland Xwayland
need cage cage
# Without the plugin libdecor draws no frames, and SDL's windows on weston
# would not be the ones a desktop user gets.
if ! compgen -G '/usr/lib/*/libdecor/plugins-1/libdecor-cairo.so' >/dev/null; then
  missing+=("libdecor-0-plugin-1-cairo (libdecor's frames)")
fi

if ((${#missing[@]} > 0)); then
  {
    echo "The Wayland tests cannot run; missing Debian packages:"
    printf '  %s\n' "${missing[@]}"
    echo "scripts/install-deps.sh build test installs them (debian-packages.txt lists them)."
  } >&2
  exit 1
fi
