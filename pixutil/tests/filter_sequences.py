"""Filter sequence files for the image utility library's tests, written and
read with Python's struct (u32 version, u32 count, count steps of f64
value 1, f64 value 2, u32 filter id; little-endian, no padding), and the
steps' results from NumPy and SciPy.

  three FILE W H   writes a sequence of three steps (invert; remove noise,
                   3 x 3; average, 5 x 5) and prints two lines of bytes: a
                   W x H colour image (rows top-down, blue, green, red) and
                   that image after the three steps, each channel filtered
                   on its own with the edge pixels repeated
  write FILE ID V1 V2 [ID V1 V2 ...]
                   writes a sequence of these steps
  read FILE        prints "version count" and a line "id value1 value2" for
                   each step
  hostile DIR      writes damaged sequence files into DIR and prints their
                   names
  compare SOURCE RESULT ID V1 [ID V1 ...]
                   the largest difference between the colour picture RESULT
                   and the picture SOURCE after the steps (both read with
                   Pillow); the steps: invert (18), average V1 x V1 (12),
                   gamma V1 / 100 (5)
"""
import os
import struct
import sys

import numpy as np
from scipy import ndimage

GAMMA, INVERT, REMOVE_NOISE, AVERAGE = 5, 18, 11, 12


def sequence(steps, version=1, count=None):
    data = struct.pack("<II", version, len(steps) if count is None else count)
    for filter_id, value1, value2 in steps:
        data += struct.pack("<ddI", value1, value2, filter_id)
    return data


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def emit(values):
    print(" ".join(str(int(v)) for v in np.asarray(values).ravel()))


def three(path, width, height):
    write(path, sequence([(INVERT, 1, 0), (REMOVE_NOISE, 3, 0), (AVERAGE, 5, 0)]))
    rng = np.random.default_rng(39)
    image = rng.integers(0, 256, size=(height, width, 3), dtype=np.uint8)
    result = 255 - image.astype(np.int64)
    result = ndimage.median_filter(result, size=(3, 3, 1), mode="nearest")
    mean = ndimage.uniform_filter(result.astype(np.float64), size=(5, 5, 1), mode="nearest")
    result = np.clip(np.floor(mean + 0.5), 0, 255)
    emit(image)
    emit(result)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    version, count = struct.unpack_from("<II", data, 0)
    print(version, count)
    if len(data) != 8 + 20 * count:
        sys.exit("the file holds %d bytes, not 8 + 20 x %d" % (len(data), count))
    for i in range(count):
        value1, value2, filter_id = struct.unpack_from("<ddI", data, 8 + 20 * i)
        print(filter_id, repr(value1), repr(value2))


def hostile(folder):
    invert = [(INVERT, 1, 0)]
    files = {
        "huge-count.flt": sequence(invert, count=0xFFFFFFFF),
        "beyond-cap.flt": sequence(invert * 3, count=65537),
        "beyond-file.flt": sequence(invert * 2, count=3),
        "truncated.flt": sequence(invert * 2)[:-7],
        "version-2.flt": sequence(invert, version=2),
        "no-steps.flt": sequence([]),
        "header-only.flt": struct.pack("<I", 1),
        "empty.flt": b"",
        "unknown-filter.flt": sequence([(99, 1, 0)]),
        "empty-step.flt": sequence(invert + [(0, 0, 0)]),
    }
    for name, data in files.items():
        write(os.path.join(folder, name), data)
        print(name)


def compare(source, result, steps):
    from PIL import Image
    image = np.asarray(Image.open(source).convert("RGB")).astype(np.float64)
    after = np.asarray(Image.open(result).convert("RGB")).astype(np.int64)
    for filter_id, value in steps:
        if filter_id == INVERT:
            image = 255 - image
        elif filter_id == AVERAGE:
            image = np.floor(ndimage.uniform_filter(image, size=(value, value, 1), mode="nearest") + 0.5)
        elif filter_id == GAMMA:
            image = np.floor(255 * (image / 255) ** (100 / value) + 0.5)
        else:
            sys.exit("no model of filter %d" % filter_id)
    print(int(np.abs(after - image).max()))


def main(args):
    if args[0] == "three":
        three(args[1], int(args[2]), int(args[3]))
    elif args[0] == "write":
        values = args[2:]
        steps = [(int(values[i]), float(values[i + 1]), float(values[i + 2])) for i in range(0, len(values), 3)]
        write(args[1], sequence(steps))
    elif args[0] == "read":
        read(args[1])
    elif args[0] == "hostile":
        hostile(args[1])
    elif args[0] == "compare":
        values = [int(v) for v in args[3:]]
        compare(args[1], args[2], list(zip(values[0::2], values[1::2])))
    else:
        sys.exit("unknown mode " + args[0])


main(sys.argv[1:])
