#!/usr/bin/python3
"""Writes the six pattern pictures of pattern fills in the RTF export into
pictures/ beside this script: pattern_142.png to pattern_147.png, PNG
images of 1 bit per pixel with a palette of two entries (black lines at
index 0, white background at index 1). The export rewrites the palette with
the fill's two colours."""
import struct
import zlib
from pathlib import Path

# Resource number: (size, whether the pixel at row r, column c is a line).
PATTERNS = {
    142: (10, lambda r, c: r in (0, 5) or c in (0, 5)),            # grid
    143: (10, lambda r, c: c in (0, 5)),                           # vertical
    144: (10, lambda r, c: c in (4 - r % 5, 9 - r % 5)),           # rising
    145: (10, lambda r, c: r in (0, 5)),                           # horizontal
    146: (10, lambda r, c: c in (r % 5, 5 + r % 5)),               # falling
    147: (6, lambda r, c: c in (r, 5 - r)),                        # cross
}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def row_bytes(size, is_line, r):
    bits = [0 if is_line(r, c) else 1 for c in range(size)]
    bits += [0] * (-len(bits) % 8)
    return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def png(size, is_line):
    raw = b"".join(b"\0" + row_bytes(size, is_line, r) for r in range(size))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 1, 3, 0, 0, 0))
            + chunk(b"PLTE", bytes([0, 0, 0, 255, 255, 255]))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    folder = Path(__file__).resolve().parent / "pictures"
    for number, (size, is_line) in PATTERNS.items():
        (folder / f"pattern_{number}.png").write_bytes(png(size, is_line))


if __name__ == "__main__":
    main()
