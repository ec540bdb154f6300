#!/usr/bin/python3
"""Pictures of the Trace Object desktop test.

    write DIR            run1.tif ... run4.tif: the moving disc of
                         pixutil/tests/object_tracer_discs.py
    image SHOT X Y W H   where a screenshot's area shows the disc of run1:
                         "LEFT TOP SCALE" of the picture's pixel 0, 0, or "none"
"""
import os
import subprocess
import sys

import numpy as np
from PIL import Image

RADIUS = 14
BRIGHT_ACROSS = 2 * (RADIUS - 2) + 1  # the disc inside its two-pixel dark rim
HERE = os.path.dirname(os.path.abspath(__file__))


def centre(n):
    return 30 + 5 * n, 30 + 3 * n


def write(folder):
    args = [sys.executable, os.path.join(HERE, "../../pixutil/tests/object_tracer_discs.py"), str(RADIUS)]
    for n in range(1, 5):
        cx, cy = centre(n)
        args += [os.path.join(folder, f"run{n}.tif"), str(cx), str(cy)]
    subprocess.run(args, check=True)


def area(shot, x, y, w, h):
    return np.asarray(Image.open(shot).convert("RGB")).astype(int)[y:y + h, x:x + w]


def image(shot, x, y, w, h):
    from scipy import ndimage
    labels, count = ndimage.label((area(shot, x, y, w, h) == 200).all(axis=2))
    if count == 0:
        print("none")
        return
    largest = 1 + int(np.argmax(ndimage.sum(np.ones(labels.shape), labels, range(1, count + 1))))
    rows, cols = np.nonzero(labels == largest)
    scale = (cols.max() - cols.min() + 1) / BRIGHT_ACROSS
    cx, cy = centre(1)
    print(x + cols.min() - (cx - RADIUS + 2) * scale, y + rows.min() - (cy - RADIUS + 2) * scale, scale)


def main(args):
    if args[0] == "write":
        write(args[1])
    elif args[0] == "image":
        image(args[1], *(int(v) for v in args[2:6]))


if __name__ == "__main__":
    main(sys.argv[1:])
