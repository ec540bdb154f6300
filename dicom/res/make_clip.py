#!/usr/bin/python3
"""Writes clip.avi, the animation the progress window plays while a query or
retrieval runs: eight frames of 48 x 24 pixels, 8 bits with a palette,
uncompressed, in which a block of light runs between two cylinders (a
server and the workbench).

Usage: make_clip.py [OUTPUT]
"""
import struct
import sys

WIDTH, HEIGHT, FRAMES = 48, 24, 8
PALETTE = [(0xF0, 0xF0, 0xF0), (0x40, 0x40, 0x40), (0x30, 0x70, 0xC0), (0xF0, 0xC0, 0x20)]


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def lst(kind, body):
    return chunk(b"LIST", kind + body)


def frame(index):
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            colour = 0
            if (2 <= x < 10 or 38 <= x < 46) and 4 <= y < 20:
                colour = 2 if y % 5 else 1  # the two cylinders
            block = 10 + index * 3
            if block <= x < block + 4 and 10 <= y < 14:
                colour = 3
            row.append(colour)
        rows.append(bytes(row))
    return b"".join(reversed(rows))  # bottom-up


def main(path):
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, WIDTH * HEIGHT, 0, 0, 256, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE + [(0, 0, 0)] * (256 - len(PALETTE)))
    avih = struct.pack("<IIIIIIIIII4I", 125000, 0, 0, 0x10, FRAMES, 0, 1, WIDTH * HEIGHT, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, 8, 0, FRAMES, WIDTH * HEIGHT,
                                          0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    header = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", info + palette)))
    movie = lst(b"movi", b"".join(chunk(b"00db", frame(i)) for i in range(FRAMES)))
    with open(path, "wb") as out:
        out.write(chunk(b"RIFF", b"AVI " + header + movie))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "clip.avi")
