#!/usr/bin/python3
"""Writes the small image files that the resource test scripts embed:
a 4x2 24-bit bitmap, an icon with two images and a cursor with one."""
import struct
import sys
from pathlib import Path


def dib(width, height, bits, pixels, with_mask):
    """A BITMAPINFOHEADER plus pixel rows (bottom-up) as icons keep them."""
    row = ((width * bits + 31) // 32) * 4
    mask_row = ((width + 31) // 32) * 4
    h = height * 2 if with_mask else height
    head = struct.pack("<IiiHHIIiiII", 40, width, h, 1, bits, 0, 0, 0, 0, 0, 0)
    palette = b"" if bits > 8 else b"".join(struct.pack("<BBBB", c, c, c, 0) for c in range(1 << bits))
    body = b"".join(pixels(y).ljust(row, b"\0") for y in range(height))
    mask = bytes(mask_row * height) if with_mask else b""
    return head + palette + body + mask


def bitmap_file(path):
    info = dib(4, 2, 24, lambda y: bytes([y * 40, 10, 200]) * 4, False)
    path.write_bytes(b"BM" + struct.pack("<IHHI", 14 + len(info), 0, 0, 14 + 40) + info)


def icon_file(path, kind, images):
    """kind 1 = icon, 2 = cursor; images are (width, height, bits, field1, field2, dib)."""
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for w, h, bits, f1, f2, data in images:
        out += struct.pack("<BBBBHHII", w, h, 0 if bits >= 8 else 1 << bits, 0, f1, f2, len(data), offset)
        offset += len(data)
    path.write_bytes(out + b"".join(i[5] for i in images))


def main(folder):
    folder = Path(folder)
    bitmap_file(folder / "tiny.bmp")
    small = dib(8, 8, 4, lambda y: bytes([0x12, 0x34, 0x56, 0x78]), True)
    large = dib(16, 16, 8, lambda y: bytes(range(y, y + 16)), True)
    icon_file(folder / "two.ico", 1, [(8, 8, 4, 1, 4, small), (16, 16, 8, 1, 8, large)])
    arrow = dib(8, 8, 1, lambda y: bytes([0xF0 >> (y % 4)]), True)
    icon_file(folder / "arrow.cur", 2, [(8, 8, 1, 3, 5, arrow)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
