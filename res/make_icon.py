#!/usr/bin/env python3
"""Writes res/icon.tif, the command's 32x32 icon: an uncompressed baseline
RGB TIFF of a keyboard key with a fold in its corner.

Run it again after changing the drawing; the build only copies the result.
"""
import struct
import sys
from pathlib import Path

SIZE = 32
BACKGROUND = (0, 0, 0)
KEY_EDGE = (70, 78, 92)
KEY_FACE = (214, 220, 230)
FOLD = (120, 170, 230)
GLYPH = (40, 44, 52)


def pixel(x, y):
    if not (3 <= x <= 28 and 3 <= y <= 28):
        return BACKGROUND
    # The folded corner, top right.
    if x + (SIZE - 1 - y) >= 50:
        return BACKGROUND
    if x - y >= 16 and x + (SIZE - 1 - y) >= 44:
        return FOLD
    if x in (3, 28) or y in (3, 28) or x + (SIZE - 1 - y) == 49:
        return KEY_EDGE
    # A "K" on the key face.
    if 10 <= y <= 22:
        if x == 11 or x == 12:
            return GLYPH
        distance = abs(y - 16)
        if x in (13 + distance, 14 + distance) and x <= 20:
            return GLYPH
    return KEY_FACE


def tiff(width, height, rows):
    """A little-endian baseline TIFF: header, strip, then the IFD."""
    data = b"".join(rows)
    bits_offset = 8 + len(data)            # three 16-bit BitsPerSample values
    ifd_offset = bits_offset + 6
    entries = [
        (256, 3, 1, width),                # ImageWidth
        (257, 3, 1, height),               # ImageLength
        (258, 3, 3, bits_offset),          # BitsPerSample 8,8,8
        (259, 3, 1, 1),                    # Compression: none
        (262, 3, 1, 2),                    # PhotometricInterpretation: RGB
        (273, 4, 1, 8),                    # StripOffsets
        (277, 3, 1, 3),                    # SamplesPerPixel
        (278, 3, 1, height),               # RowsPerStrip
        (279, 4, 1, len(data)),            # StripByteCounts
        (284, 3, 1, 1),                    # PlanarConfiguration: chunky
    ]
    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
    out += data
    out += struct.pack("<HHH", 8, 8, 8)
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if kind == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)            # no further IFD
    return bytes(out)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("icon.tif")
    rows = [b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE)]
    target.write_bytes(tiff(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
