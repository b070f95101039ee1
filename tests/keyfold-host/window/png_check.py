#!/usr/bin/env python3
"""Checks that screenshots are real pictures:

    png_check.py WIDTHxHEIGHT FILE...

Each FILE must be a PNG file whose image decodes whole to WIDTH x HEIGHT
pixels of 8-bit RGB or RGBA, and whose pixels are of many colours: a window
with a menu, a list and text has dozens, where a capture that failed is one
colour, or a few. Says what is wrong with each file that fails; the status
is the number of such files.
"""
import struct
import sys
import zlib

# Fewer colours than this is no picture of a window with text on it.
FEWEST_COLOURS = 16


def paeth(left, up, up_left):
    estimate = left + up - up_left
    near_left, near_up, near_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if near_left <= near_up and near_left <= near_up_left:
        return left
    return up if near_up <= near_up_left else up_left


def pixels(data):
    """The rows of the image in `data` and its size, or raises ValueError."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    position, header, compressed = 8, None, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("no image header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"an image of depth {depth}, colour type {colour}, interlace {interlace}")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(compressed)
    stride = width * step
    if len(raw) != height * (stride + 1):
        raise ValueError(f"image data for {len(raw)} bytes, not {height * (stride + 1)}")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - step] if x >= step else 0
            up_left = previous[x - step] if x >= step else 0
            predicted = (0, left, previous[x], (left + previous[x]) // 2, paeth(left, previous[x], up_left))[kind]
            row[x] = (row[x] + predicted) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, step, rows


def main():
    width, height = (int(n) for n in sys.argv[1].split("x"))
    failed = 0
    for name in sys.argv[2:]:
        try:
            with open(name, "rb") as file:
                found_width, found_height, step, rows = pixels(file.read())
            if (found_width, found_height) != (width, height):
                raise ValueError(f"{found_width}x{found_height} pixels, not {width}x{height}")
            colours = {row[x:x + 3] for row in rows for x in range(0, len(row), step)}
            if len(colours) < FEWEST_COLOURS:
                raise ValueError(f"only {len(colours)} colours")
            print(f"{name}: {width}x{height}, {len(colours)} colours")
        except (OSError, ValueError, zlib.error, struct.error, IndexError) as error:
            print(f"{name}: {error}")
            failed += 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
