#!/usr/bin/env bash
# Draws each program's menu icon from its own scene with drape-capture and
# writes it at every size of the hicolor theme, as
# packaging/icons/SIZExSIZE/PROGRAM.png.
#
#   packaging/icons/make-icons.sh [DRAPE_CAPTURE]   (default build/release/drape-capture)
#
# The icons are committed, so a build needs neither a GL driver that draws
# nor ImageMagick, and installs the same bytes everywhere: Mesa's software
# renderer does not draw every line to the same pixel on every processor.
# Run this again, look at the icons and commit them after a change to what a
# program draws. Needs ImageMagick.
set -euo pipefail
icons=$(cd "$(dirname "$0")" && pwd)
source "$icons/../../scripts/common.sh"
capture=${1:-$icons/../../build/release/drape-capture}
sizes=(16 32 48 64 128 256)
# Twice the largest size: scaled down, the one-pixel lines of the wire cloth
# come out smooth instead of stepped.
drawn=512

# Each program's drape-capture options are in PROGRAM.capture here, on one
# line: a camera that fills a square with the cloth and what it falls on. A
# key script they name (--keys) is a file here too.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Rounded corners, as desktops draw application icons.
convert -size ${drawn}x${drawn} xc:none -fill white \
  -draw "roundrectangle 0,0,$((drawn - 1)),$((drawn - 1)),72,72" "$work/mask.png"

for program in "${programs[@]}"; do
  read -r -a options <"$icons/$program.capture"
  for i in "${!options[@]}"; do
    ((i > 0)) && [[ ${options[i - 1]} == --keys ]] && options[i]=$icons/${options[i]}
  done
  "$capture" "$program" "${options[@]}" --size ${drawn}x${drawn} --out "$work/$program.png"
  convert "$work/$program.png" "$work/mask.png" -alpha set -compose DstIn -composite \
    "$work/$program-rounded.png"
  for size in "${sizes[@]}"; do
    mkdir -p "$icons/${size}x${size}"
    # No time or date chunks: the same picture gives the same file.
    convert "$work/$program-rounded.png" -filter Lanczos -resize ${size}x${size} -strip \
      -define png:exclude-chunks=date,time "PNG32:$icons/${size}x${size}/$program.png"
  done
  echo "$program: ${sizes[*]}"
done
