#!/usr/bin/python3
# Writes the seed corpus of the adjustments' settings reader
# (corpus/pixutil_adjust_settings): valid files of 0 to 4 parameters and a
# few damaged ones.
import os
import struct
seeds = {
    "seed-rgb": struct.pack("<II3i", 1, 3, 10, -20, 255),
    "seed-gamma": struct.pack("<II3i", 1, 3, 100, 0, 0),
    "seed-four": struct.pack("<II4i", 1, 4, 1, 2, 3, 4),
    "seed-none": struct.pack("<II", 1, 0),
    "seed-five": struct.pack("<II5i", 1, 5, 1, 2, 3, 4, 5),
    "seed-huge-count": struct.pack("<II2i", 1, 0xFFFFFFFF, 1, 2),
    "seed-truncated": struct.pack("<II2i", 1, 3, 1, 2),
    "seed-version-2": struct.pack("<II3i", 2, 3, 1, 2, 3),
    "seed-version-only": struct.pack("<I", 1),
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pixutil_adjust_settings")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
