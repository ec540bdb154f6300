#!/usr/bin/python3
# Writes the seed corpus of the kpx_dib fuzz target: small packed DIBs of
# every depth the engine reads (1, 4, 8, 16, 24 and 32 bits, with colour
# tables, bit fields, top-down rows and a larger header).
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'kpx_dib')


def header(width, height, bits, compression=0, colours=0, size=40):
    h = struct.pack('<IiiHHIIiiII', size, width, height, 1, bits, compression, 0, 2835, 2835, colours, 0)
    return h + b'\0' * (size - 40)


def rows(width, height, bits, seed):
    stride = ((width * bits + 31) // 32) * 4
    return bytes((seed * 31 + i * 7) & 0xFF for i in range(stride * abs(height)))


def table(count, grey=False):
    return b''.join(bytes((i * 255 // max(count - 1, 1),) * 3 + (0,)) if grey else
                    bytes(((i * 40) & 255, (i * 90) & 255, (i * 150) & 255, 0)) for i in range(count))


seeds = {
    '1bit_black_white': header(9, 3, 1, colours=2) + bytes((0, 0, 0, 0, 255, 255, 255, 0)) + rows(9, 3, 1, 1),
    '4bit_colours': header(5, 2, 4, colours=16) + table(16) + rows(5, 2, 4, 2),
    '8bit_greys': header(6, 4, 8, colours=256) + table(256, grey=True) + rows(6, 4, 8, 3),
    '8bit_palette_top_down': header(3, -3, 8, colours=4) + table(4) + rows(3, 3, 8, 4),
    '16bit_555': header(3, 2, 16) + rows(3, 2, 16, 5),
    '16bit_565_fields': header(3, 2, 16, compression=3) + struct.pack('<III', 0xF800, 0x07E0, 0x001F) + rows(3, 2, 16, 6),
    '24bit': header(4, 3, 24) + rows(4, 3, 24, 7),
    '32bit': header(2, 2, 32) + rows(2, 2, 32, 8),
    '32bit_v5_fields': header(2, 1, 32, compression=3, size=124)[:40] +
                       struct.pack('<IIII', 0xFF0000, 0xFF00, 0xFF, 0) + b'\0' * 68 + rows(2, 1, 32, 9),
}

os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name + '.dib'), 'wb') as f:
        f.write(data)
