# Sourced by the scripts here, after `set -euo pipefail`:
#
#   source "$(dirname "$0")/common.sh"
#
# Sets `here`, the project's folder, and `programs`, the programs' names in
# order as the [program.NAME] tables of packaging/programs.toml give them
# (the one list of the programs, which the build reads too).

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mapfile -t programs < <(sed -n 's/^\[program\.\([A-Za-z][A-Za-z0-9_]*\)\]$/\1/p' "$here/packaging/programs.toml")
if ((${#programs[@]} == 0)); then
  echo "$here/packaging/programs.toml names no program" >&2
  exit 1
fi

# drape_install_and_enter PART...: installs the parts of debian-packages.txt
# that are missing (scripts/install-deps.sh) and goes to the project's folder.
drape_install_and_enter() {
  "$here/scripts/install-deps.sh" "$@"
  cd "$here"
}

# drape_quiet_build PRESET [TARGET...]: configures and builds with the preset,
# two jobs, and shows what the build printed only when it fails.
drape_quiet_build() {
  local preset=$1 log
  shift
  log=$(mktemp)
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j2 ${1:+--target "$@"}; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}
