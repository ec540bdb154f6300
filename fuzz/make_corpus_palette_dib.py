#!/usr/bin/python3
# Writes the seed corpus of the palette_dib fuzz target: DIB headers with
# colour tables of 4 and 8 bits (with and without a colours-used count, and
# counts beyond what the depth holds) and one without a table.
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'palette_dib')


def header(bits, colours):
    return struct.pack('<IiiHHIIiiII', 40, 4, 4, 1, bits, 0, 0, 2835, 2835, colours, 0)


def table(count):
    return b''.join(bytes(((i * 40) & 255, (i * 90) & 255, (i * 150) & 255, 0)) for i in range(count))


seeds = {
    '4bit_no_count': header(4, 0) + table(16),
    '4bit_count_5': header(4, 5) + table(5),
    '8bit_no_count': header(8, 0) + table(256),
    '8bit_count_40': header(8, 40) + table(40),
    '8bit_huge_count': header(8, 0x7FFFFFFF) + table(256),
    '4bit_minus_one': header(4, 0xFFFFFFFF) + table(16),
    '24bit': header(24, 0),
}

os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name + '.dib'), 'wb') as f:
        f.write(data)
