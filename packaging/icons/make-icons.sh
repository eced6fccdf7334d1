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
capture=${1:-$icons/../../build/release/drape-capture}
sizes=(16 32 48 64 128 256)
# Twice the largest size: scaled down, the one-pixel lines of the wire cloth
# come out smooth instead of stepped.
drawn=512

# program, then its drape-capture options: a camera that fills a square
# with the cloth and what it falls on.
recipes=(
  "drapeA --frames 250 --camera 25,0,0,-4.2,1.5 --keys $icons/drapeA.keys"
  "drapeB --frames 300 --camera 25,0,0,-2,0.3"
  "drapeC --frames 300 --camera 0,0,0,-0.3,-2.1"
  "drapeD --frames 300 --seed 1 --camera 10,0,0,-1.3,-3 --keys $icons/drapeD.keys"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Rounded corners, as desktops draw application icons.
convert -size ${drawn}x${drawn} xc:none -fill white \
  -draw "roundrectangle 0,0,$((drawn - 1)),$((drawn - 1)),72,72" "$work/mask.png"

for recipe in "${recipes[@]}"; do
  read -r -a options <<<"$recipe"
  program=${options[0]}
  "$capture" "${options[@]}" --size ${drawn}x${drawn} --out "$work/$program.png"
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
