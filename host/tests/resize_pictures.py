#!/usr/bin/python3
"""Pictures for the resizing tests, and what they show.

  write FOLDER                 writes cells.png: RGB, 90 x 60, coloured
                               blocks of 6 pixels over a ramp
  compare ORIGINAL RESULT I    the largest difference between RESULT and
                               ORIGINAL resized to RESULT's size by the
                               image utility library's test reference
                               (pixutil/tests/reference_images.py "zoom",
                               interpolation I: 0 nearest, 1 bilinear,
                               2 bicubic); "size WxH" when RESULT is no RGB
                               picture
  size PICTURE                 "W H" of the picture
"""
import os
import subprocess
import sys

import numpy as np
from PIL import Image

REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "pixutil", "tests",
                         "reference_images.py")


def cells():
    y, x = np.mgrid[0:60, 0:90]
    red = ((x // 6 + y // 6) % 2) * 200 + 20
    green = x * 255 // 89
    blue = ((x // 6) * 37 + (y // 6) * 91) % 256
    return np.stack([red, green, blue], axis=-1).astype(np.uint8)


def compare(original, result, interpolation):
    source = np.asarray(Image.open(original).convert("RGB"))
    resized = np.asarray(Image.open(result).convert("RGB")).astype(np.int64)
    height, width = source.shape[:2]
    to_height, to_width = resized.shape[:2]
    run = subprocess.run([sys.executable, REFERENCE, "zoom", str(width), str(height), "3", str(to_width),
                          str(to_height), str(interpolation)], input=source.tobytes(), capture_output=True,
                         check=True)
    expected = np.array(run.stdout.split(), dtype=np.int64).reshape(resized.shape)
    return int(np.abs(expected - resized).max())


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        Image.fromarray(cells(), "RGB").save(f"{args[0]}/cells.png")
    elif command == "compare":
        print(compare(args[0], args[1], int(args[2])))
    elif command == "size":
        print(*Image.open(args[0]).size)
    else:
        sys.exit(f"unknown command {command}")
