#!/usr/bin/python3
# Writes the seed corpus of the pattern search's option-file reader
# (corpus/pixutil_search_options): 60-byte files (version, flags, step,
# zoom, cut, reference and search rectangles) with and without their
# regions, and damaged ones (another version, short, values out of range).
import os
import struct

FILE = struct.Struct("<IIidd8i")
REGIONS = (10, 20, 41, 51, 0, 0, 255, 199)


def options(flags=0x182, step=4, zoom=0.5, cut=0.4, version=1, regions=REGIONS):
    return FILE.pack(version, flags, step, zoom, cut, *regions)


seeds = {
    "seed-with-regions": options(),
    "seed-without-regions": options(flags=0x0B3, step=7, zoom=1.0, cut=-1.0, regions=(0,) * 8),
    "seed-load-flag": options(flags=0x3FF),
    "seed-negative-region": options(regions=(-5, -1, 20, 30, -100, 0, 50, 60)),
    "seed-version-2": options(version=2),
    "seed-short": options()[:59],
    "seed-step-8": options(step=8),
    "seed-zoom-0": options(zoom=0.0),
    "seed-zoom-nan": options(zoom=float("nan")),
    "seed-cut-inf": options(cut=float("inf")),
    "seed-longer": options() + b"\0" * 4,
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pixutil_search_options")
os.makedirs(folder, exist_ok=True)
for seed, data in seeds.items():
    with open(os.path.join(folder, seed), "wb") as out:
        out.write(data)
