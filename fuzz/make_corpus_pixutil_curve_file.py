#!/usr/bin/python3
# Writes the seed corpus of the pixutil_curve_file fuzz target (first byte:
# 0 whole curve records, 1 table-and-points tails): a version-101 and a
# version-100 record, a set of two, tails, and damaged ones.
import os
import struct


def fields(values):
    return struct.pack('<%di' % len(values), *values)


def tail(table, points):
    out = [len(table)] + [v for p in table for v in p] + [len(points)] + [v for p in points for v in p]
    return fields(out)


def record(version, points, flags=0, kind=0, table=None):
    head = [version, 32, 32, 0, 255, 0, 255, 255, 255, kind] + ([flags] if version == 101 else [])
    return fields(head) + tail(table if table is not None else [(x, x) for x in range(0, 256, 17)], points)


valley = [(0, 255), (127, 0), (255, 255)]
seeds = {
    'seed-v101': b'\0' + record(101, valley, flags=1, kind=4),
    'seed-v100': b'\0' + record(100, [(0, 0), (255, 255)]),
    'seed-set': b'\0' + record(101, valley) + record(100, [(10, 0), (100, 200), (250, 30)], kind=5),
    'seed-tails': b'\1' + tail([(0, 0), (1, 1)], valley) + tail([], [(0, 0), (255, 255)]),
    'seed-huge-count': b'\0' + fields([101, 32, 32, 0, 255, 0, 255, 255, 255, 0, 0, 0x7FFFFFFF]),
    'seed-truncated': b'\0' + record(101, valley)[:70],
    'seed-version-102': b'\0' + record(102, valley),
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'pixutil_curve_file')
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
