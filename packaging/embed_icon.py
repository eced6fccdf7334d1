#!/usr/bin/env python3
"""A program's name and icon as a C++ source (shell/program_identity.h),
made at build time from its menu icon, so that the program carries its icon
without reading any file when it runs:

  embed_icon.py NAME ICON.png OUT.cpp

The icons are 8-bit RGBA PNGs, as packaging/icons/make-icons.sh writes them
(the install test holds them to that); anything else is refused. Plain
Python, so that a build for another machine needs no tool built for this
one.
"""

import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
BYTES_PER_PIXEL = 4


def paeth(left, up, up_left):
    guess = left + up - up_left
    to_left, to_up, to_up_left = abs(guess - left), abs(guess - up), abs(guess - up_left)
    if to_left <= to_up and to_left <= to_up_left:
        return left
    return up if to_up <= to_up_left else up_left


def read_rgba(path):
    """(width, height, RGBA bytes, rows top first) of an 8-bit RGBA PNG."""
    data = Path(path).read_bytes()
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG")
    at, header, compressed = len(SIGNATURE), None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("not 8-bit RGBA without interlacing (depth %d, colour type %d, "
                         "interlace %d)" % (depth, colour, interlace))
    raw = zlib.decompress(compressed)
    stride = width * BYTES_PER_PIXEL
    pixels = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - BYTES_PER_PIXEL] if x >= BYTES_PER_PIXEL else 0
            up = previous[x]
            up_left = previous[x - BYTES_PER_PIXEL] if x >= BYTES_PER_PIXEL else 0
            predicted = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
            row[x] = (row[x] + predicted) & 0xFF
        pixels += row
        previous = row
    return width, height, bytes(pixels)


def source(name, icon_path, width, height, rgba):
    lines = ["// Made by packaging/embed_icon.py from %s; not to be edited." % icon_path,
             '#include "shell/program_identity.h"', "",
             'const char programName[] = "%s";' % name, "",
             "namespace {", "const unsigned char iconPixels[] = {"]
    for start in range(0, len(rgba), 16):
        lines.append("    " + " ".join("%d," % value for value in rgba[start:start + 16]))
    lines += ["};", "}  // namespace", "",
              "const PlatformIcon programIcon = {%d, %d, iconPixels};" % (width, height), ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 4:
        print("usage: embed_icon.py NAME ICON.png OUT.cpp", file=sys.stderr)
        return 2
    name, icon_path, out_path = sys.argv[1:]
    try:
        width, height, rgba = read_rgba(icon_path)
    except (OSError, ValueError, zlib.error, struct.error, IndexError) as error:
        print("embed_icon: %s: %s" % (icon_path, error), file=sys.stderr)
        return 1
    Path(out_path).write_text(source(name, icon_path, width, height, rgba), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
