#!/usr/bin/env python3
"""Seeds of the report_page fuzz target: the kit's stored drawings as page
files (with the page model's block, with a longer one, without one) and
"globals.bin" streams of schemas 0, 1 and 4. The first byte chooses the
reader: even a page file, odd the globals stream."""
import os
import struct
import sys

MAGIC = 0x47110815
here = os.path.dirname(os.path.abspath(__file__))
kit = os.path.join(here, 'corpus', 'drawkit_model')
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'corpus', 'report_page')
os.makedirs(out, exist_ok=True)

seeds = {}
for name in ('page', 'one-Rectangle', 'one-Text', 'one-Group', 'empty'):
    drawing = open(os.path.join(kit, name), 'rb').read()
    seeds['page-' + name] = b'\x00' + drawing + struct.pack('<3I', MAGIC, 4, 12)
seeds['page-without-block'] = b'\x00' + open(os.path.join(kit, 'page'), 'rb').read()
seeds['page-longer-block'] = b'\x00' + open(os.path.join(kit, 'page'), 'rb').read() + \
    struct.pack('<3I', MAGIC, 5, 20) + bytes(8)

options = struct.pack('<HIII4d2f6I', 4, 1, 9, 8, 10.0, 10.0, 10.0, 10.0, 5.0, 5.0, 1, 1, 1, 4, 0, 0)
stamp = struct.pack('<3I9ii', MAGIC, 2, 52, 0, 0, 12, 1, 0, 100, 6, 0, 0, -3600)
def globals_stream(schema, tail):
    return b'\x01' + struct.pack('<I7iIH', schema, 21000, 29700, 1, 1000, 1000, 1000, 1000, 0, 0) + options + tail
counters = struct.pack('<16I', *range(1, 17))
seeds['globals-0'] = globals_stream(0, b'')
seeds['globals-1'] = globals_stream(1, counters)
seeds['globals-4'] = globals_stream(4, counters + struct.pack('<I', 1252) + stamp * 3)

for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
