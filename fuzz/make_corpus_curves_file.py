#!/usr/bin/python3
# Writes the seed corpus of the curves adjustment's settings-file reader
# (corpus/curves_file): valid files (identity, an S-curve with inner control
# points, a short table) and damaged ones (counts above 256 or beyond the
# file, other versions, a truncated record).
import os
import struct

def curve(table, controls, version=100):
    out = struct.pack("<ii", version, len(table))
    out += b"".join(struct.pack("<ii", x, y) for x, y in table)
    out += struct.pack("<i", len(controls))
    return out + b"".join(struct.pack("<ii", x, y) for x, y in controls)

identity = curve([(x, x) for x in range(256)], [(0, 0), (255, 255)])
s_curve = curve([(x, min(255, max(0, int(128 + 1.5 * (x - 128))))) for x in range(256)],
                [(0, 0), (64, 32), (192, 224), (255, 255)])
short = curve([(x, x) for x in range(50, 201)], [(50, 50), (200, 200)])
def file(*curves, version=100):
    return struct.pack("<i", version) + b"".join(curves)
seeds = {
    "seed-identity": file(identity, identity, identity, identity),
    "seed-s-curve": file(s_curve, identity, short, identity),
    "seed-version-101": file(identity, identity, identity, identity, version=101),
    "seed-huge-table": file(struct.pack("<ii", 100, 0x7FFFFFFF)),
    "seed-257-points": file(identity, curve([(x, x) for x in range(256)], [(x, x) for x in range(257)])),
    "seed-beyond-file": file(identity, struct.pack("<ii", 100, 200) + b"\0" * 80),
    "seed-truncated": file(identity, identity, identity, identity)[:-5],
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "curves_file")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
