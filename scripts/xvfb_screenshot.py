#!/usr/bin/env python3
"""Writes a PNG of what an Xvfb screen shows, read from the screen file Xvfb keeps with -fbdir.

    Xvfb :98 -screen 0 1400x900x24 -fbdir /tmp/fb98 &
    python3 scripts/xvfb_screenshot.py /tmp/fb98/Xvfb_screen0 shot.png

Take screenshots this way (or with ImageMagick's `import -window root`), not with `xwd -root`:
xwd puts the picture together window by window when the screen offers more than one visual, as
Xvfb's does, and leaves black a Qt window lying wholly over another Qt window (a dialog over its
list window), though the screen shows it painted.
"""
import struct
import sys
import zlib


def read_screen(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, _, width, height, _, byte_order = fields[:8]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    masks = fields[14:17]
    colour_count = fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"{path}: {bits_per_pixel} bits a pixel; only 24 and 32 are read")
    start = header_size + 12 * colour_count
    step = bits_per_pixel // 8
    endian = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + width * step]
        row = bytearray([0])  # the PNG row's filter: none
        for x in range(0, len(line), step):
            pixel = int.from_bytes(line[x : x + step], endian)
            row += bytes(((pixel & mask) >> shift) & 0xFF for mask, shift in zip(masks, shifts))
        rows.append(bytes(row))
    return width, height, b"".join(rows)


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xvfb_screenshot.py FBDIR/Xvfb_screen0 OUT.png")
    write_png(sys.argv[2], *read_screen(sys.argv[1]))


if __name__ == "__main__":
    main()
