#!/usr/bin/env python3
"""Seeds of the report_blocks fuzz target: option blocks of 78, 90 and 102
bytes, each followed by a time stamp or by nothing, and a damaged one."""
import os
import struct
import sys

MAGIC = 0x47110815
FIELDS = struct.pack('<HIII4d2f6I', 4, 1, 9, 8, 10.0, 10.0, 10.0, 10.0, 5.0, 5.0, 1, 1, 1, 4, 0, 0)
STAMP = struct.pack('<3I9ii', MAGIC, 2, 52, 0, 0, 12, 1, 0, 100, 6, 0, 0, -3600)

seeds = {
    'seed-old-78': FIELDS,
    'seed-current-90-stamp': struct.pack('<3I', MAGIC, 2, 90) + FIELDS + STAMP,
    'seed-longer-102-stamp': struct.pack('<3I', MAGIC, 2, 102) + FIELDS + bytes(12) + STAMP,
    'seed-longer-stamp-64': struct.pack('<3I', MAGIC, 2, 90) + FIELDS + struct.pack('<3I9ii', MAGIC, 2, 64, 0, 0, 12, 1, 0, 100, 6, 0, 0, 0) + bytes(12),
    'seed-damaged-size': struct.pack('<3I', MAGIC, 2, 0xFFFFFFF0) + FIELDS,
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'corpus', 'report_blocks')
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
