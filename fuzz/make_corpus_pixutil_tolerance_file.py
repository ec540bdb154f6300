#!/usr/bin/python3
# Writes the seed corpus of the result tables' tolerance-file reader
# (corpus/pixutil_tolerance_file): files of the point, distance and profile
# tables (units of an image without calibration: "Pixel", no grey unit) and damaged ones (another
# version, kind or count, a short record, a foreign unit or value type).
import os
import struct

RECORD = struct.Struct("<II32sIddd")

def record(flags, title, unit, kind=2, lower=0.0, standard=0.0, upper=0.0):
    return RECORD.pack(flags, title, unit, kind, lower, standard, upper)

def name():
    return record(0, 539, b"", kind=3)

def table(kind, records, version=100, count=None):
    return struct.pack("<III", version, kind, len(records) if count is None else count) + b"".join(records)

PX = b"Pixel"
point = [name(), record(1, 537, PX, lower=1.0, standard=5.0, upper=2.0), record(2, 538, PX, lower=3.0, upper=3.0)]
distance = [name(), record(2, 618, PX, lower=2.5, upper=2.5), record(0, 621, PX), record(0, 622, PX)]
profile = [name(), record(1, 554, PX, standard=10.0, lower=0.5, upper=0.5), record(0, 642, b"")]
seeds = {
    "seed-point": table(1, point),
    "seed-distance": table(256, distance),
    "seed-profile": table(1024, profile),
    "seed-version-101": table(1, point, version=101),
    "seed-other-kind": table(8, point),
    "seed-count-beyond-file": table(256, distance, count=0x7FFFFFFF),
    "seed-short-record": table(1, point)[:-7],
    "seed-foreign-unit": table(1, [name(), record(1, 537, b"mm"), record(0, 538, PX)]),
    "seed-foreign-type": table(1, [name(), record(1, 537, PX, kind=3), record(0, 538, PX)]),
    "seed-header-only": struct.pack("<I", 100),
}
folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pixutil_tolerance_file")
os.makedirs(folder, exist_ok=True)
for seed, data in seeds.items():
    with open(os.path.join(folder, seed), "wb") as out:
        out.write(data)
