#!/usr/bin/env python3
"""Seeds of the report_picture_component fuzz target: the stored form of the
picture of an image frame. The kit's data of a four-point shape (id, name,
switches, transformation, the records 44 and 0x1001b to 0x1001e, no
children, the points), then the picture's block (magic, schema 3, size 16,
the image key), a longer block of a newer schema, or the key alone as pages
older than blocks hold it."""
import math
import os
import struct
import sys

MAGIC = 0x47110815
here = os.path.dirname(os.path.abspath(__file__))
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'corpus', 'report_picture_component')
os.makedirs(out, exist_ok=True)


def kit_shape(width, height, pan_x, pan_y, picture_width, picture_height, angle=0):
    c, s = round(math.cos(math.radians(angle / 10))), round(math.sin(math.radians(angle / 10)))
    data = struct.pack('<I', 7) + b'\x00' + struct.pack('<I', 1)  # id, empty name, visible
    data += struct.pack('<6f', c, -s, s, c, 0.0, 0.0)
    records = [(44, 1), (0x1001b, pan_x), (0x1001c, pan_y), (0x1001d, picture_width), (0x1001e, picture_height)]
    data += struct.pack('<H', len(records))
    for i, (key, value) in enumerate(records):
        # The first record names its class; the others refer to it.
        tag = struct.pack('<HHH', 0xFFFF, 1, 14) + b'CODIntProperty' if i == 0 else struct.pack('<H', 0x8001)
        data += tag + struct.pack('<Ii', key, value)
    data += struct.pack('<H', 0)  # no children
    points = [(0, 0), (width, 0), (width, height), (0, height)]
    data += struct.pack('<H', len(points)) + b''.join(struct.pack('<ii', x, y) for x, y in points)
    return data


seeds = {
    'picture': kit_shape(300, 200, 50, -40, 400, 300) + struct.pack('<4I', MAGIC, 3, 16, 12),
    'picture-without-image': kit_shape(100, 100, 0, 0, 100, 100) + struct.pack('<4I', MAGIC, 3, 16, 0x80000000),
    'picture-turned': kit_shape(200, 300, 40, -50, 300, 400, 900) + struct.pack('<4I', MAGIC, 3, 16, 5),
    'picture-without-block': kit_shape(300, 200, 0, 0, 300, 200) + struct.pack('<I', 42),
    'picture-longer-block': kit_shape(300, 200, 0, 0, 300, 200) + struct.pack('<6I', MAGIC, 4, 24, 7, 1, 2),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
