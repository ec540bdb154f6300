#!/usr/bin/env python3
"""Writes the seeds of fuzz target twain_dib: the DIBs a TWAIN source
delivers (1, 4, 8, 16, 24 and 48 bits, rows padded or packed), each behind
the byte that says whether rows are padded to 4 bytes."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'twain_dib')


def dib(bits, width, height, colours, rows, clr_used):
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(rows), 11811, 11811, clr_used, 0)
    return header + b''.join(colours) + rows


def row_length(bits, width, aligned):
    n = width * 6 if bits == 48 else (bits * width + 7) // 8
    return (n + 3) // 4 * 4 if aligned else n


def main():
    os.makedirs(OUT, exist_ok=True)
    width, height = 5, 3
    for bits, name in [(1, 'bw'), (4, 'nibbles'), (8, 'grey'), (16, 'grey16'), (24, 'rgb'), (48, 'rgb48')]:
        colours, clr_used = [], 0
        if bits <= 8:
            n = 1 << bits
            colours = [struct.pack('<BBBB', i * 255 // (n - 1), i * 255 // (n - 1), (i * 7) & 255, 0) for i in range(n)]
        elif bits == 16:
            colours = [struct.pack('<BBBB', i, i, i, 0) for i in range(256)]
            clr_used = 256
        for aligned in (0, 1):
            rows = bytes((i * 37) & 255 for i in range(row_length(bits, width, aligned) * height))
            kind = 'padded' if aligned else 'packed'
            with open(os.path.join(OUT, f'{name}_{kind}.bin'), 'wb') as f:
                f.write(bytes([aligned]) + dib(bits, width, height, colours, rows, clr_used))


if __name__ == '__main__':
    main()
