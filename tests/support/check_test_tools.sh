#!/usr/bin/env bash
# check_test_tools.sh [--wayland] [DISPLAY]: checks that the machine has what
# the tests with a display need, and names the Debian package of whatever is
# missing, once, instead of leaving each test to time out on it. Quiet and
# status 0 when all is there.
#
# Without an argument it checks the programs those tests run. With
# --wayland, also the compositors the Wayland tests run the programs under.
# Given the display of an X server it also checks that the server has the X
# core fonts that SDL's message boxes are drawn with: without them no box can
# be shown. tests/support/with_xvfb.sh and the end-to-end harness both run it
# before and after they start their X server.
set -uo pipefail

missing=()
wayland=
if [[ ${1:-} == --wayland ]]; then
  wayland=1
  shift
fi

# need PACKAGE COMMAND...: the package that installs those commands.
need() {
  local package=$1
  shift
  local command
  for command in "$@"; do
    if ! command -v "$command" >/dev/null 2>&1; then
      missing+=("$package (it installs $command)")
      return
    fi
  done
}

need xvfb Xvfb
need xdotool xdotool
need x11-utils xwininfo xprop xlsfonts
need imagemagick convert import identify
# A program called convert that is not ImageMagick's cannot read screenshots.
if command -v convert >/dev/null 2>&1 && ! convert -version 2>/dev/null | grep -q ImageMagick; then
  missing+=("imagemagick (the convert found is not ImageMagick's)")
fi

if [[ -n $wayland ]]; then
  need weston weston
  need xwayland Xwayland
  need cage cage
  # Without it libdecor draws no frames, and SDL's windows on weston would
  # not be the ones a desktop user gets.
  if ! compgen -G '/usr/lib/*/libdecor/plugins-1/libdecor-cairo.so' >/dev/null; then
    missing+=("libdecor-0-plugin-1-cairo (libdecor's window frames)")
  fi
fi

# The fonts SDL asks the server for when it lays out a message box.
message_box_fonts='-*-*-medium-r-normal--*-120-*-*-*-*-*-*'
if [[ $# -ge 1 ]] && command -v xlsfonts >/dev/null 2>&1; then
  if [[ -z $(xlsfonts -display "$1" -fn "$message_box_fonts" 2>/dev/null) ]]; then
    missing+=("xfonts-base (the X server has no core fonts for SDL's message boxes)")
  fi
fi

if ((${#missing[@]} > 0)); then
  {
    echo "The tests that use a display cannot run; missing Debian packages:"
    printf '  %s\n' "${missing[@]}"
    echo "scripts/install-deps.sh build test installs them (debian-packages.txt lists them)."
  } >&2
  exit 1
fi
