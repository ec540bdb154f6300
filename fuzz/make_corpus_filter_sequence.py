#!/usr/bin/python3
# Writes the seed corpus of the filter sequence file reader
# (corpus/pixutil_filter_sequence): sequences of one and three steps, and
# damaged ones (a huge count, a count beyond the file, a truncated step,
# version 2, no steps).
import os
import struct


def sequence(steps, version=1, count=None):
    data = struct.pack("<II", version, len(steps) if count is None else count)
    for filter_id, value1, value2 in steps:
        data += struct.pack("<ddI", value1, value2, filter_id)
    return data


three = [(18, 1, 0), (11, 3, 0), (14, 500, 2)]
seeds = {
    "seed-one": sequence([(5, 250, 0)]),
    "seed-three": sequence(three),
    "seed-huge-count": sequence(three, count=0xFFFFFFFF),
    "seed-beyond-file": sequence(three, count=4),
    "seed-truncated": sequence(three)[:-3],
    "seed-version-2": sequence(three, version=2),
    "seed-no-steps": sequence([]),
    "seed-nan": sequence([(12, float("nan"), float("inf"))]),
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pixutil_filter_sequence")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
