#!/usr/bin/python3
"""Pictures for the Gaussian blur's script tests, and what they show.

  write FOLDER                 writes checks.png: 8-bit grey, 160 x 120,
                               squares of 10 pixels, black (0) and 255
  centre PICTURE X Y W H       the number of distinct grey levels in the
                               central quarter of checks.png as the area of
                               the picture shows it at 100 % (found by its
                               top-left square); -1 when it is not there
  greys PICTURE X Y W H        the number of distinct grey levels in the area
  compare ORIGINAL BLURRED SIGMA R
                               the largest difference between BLURRED and
                               ORIGINAL blurred by scipy.ndimage's
                               gaussian_filter (truncate R / SIGMA, mode
                               "nearest"), rounded half up
"""
import sys

import numpy as np
from PIL import Image


def checks():
    y, x = np.mgrid[0:120, 0:160]
    return (((x // 10 + y // 10) % 2) * 255).astype(np.uint8)


def centre(picture, x, y, w, h):
    area = np.asarray(Image.open(picture).convert("L"))[y:y + h, x:x + w].astype(np.int64)
    # The top-left square: 10 x 10 black pixels with white ones to their
    # right and below.
    for top in range(area.shape[0] - 120 + 1):
        for left in range(area.shape[1] - 160 + 1):
            if area[top, left] != 0 or area[top, left + 10] != 255 or area[top + 10, left] != 255:
                continue
            if (area[top:top + 10, left:left + 10] == 0).all():
                middle = area[top + 30:top + 90, left + 40:left + 120]
                return len(np.unique(middle))
    return -1


def greys(picture, x, y, w, h):
    area = np.asarray(Image.open(picture).convert("RGB"))[y:y + h, x:x + w].reshape(-1, 3)
    grey = area[(area[:, 0] == area[:, 1]) & (area[:, 1] == area[:, 2])]
    return len(np.unique(grey[:, 0]))


def compare(original, blurred, sigma, radius):
    from scipy.ndimage import gaussian_filter

    source = np.asarray(Image.open(original)).astype(np.float64)
    result = np.asarray(Image.open(blurred).convert("L")).astype(np.int64)
    reference = gaussian_filter(source, sigma, truncate=radius / sigma, mode="nearest")
    expected = np.clip(np.floor(reference + 0.5), 0, 255).astype(np.int64)
    return int(np.abs(expected - result).max())


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        Image.fromarray(checks(), "L").save(f"{args[0]}/checks.png")
    elif command == "centre":
        print(centre(args[0], *(int(v) for v in args[1:5])))
    elif command == "greys":
        print(greys(args[0], *(int(v) for v in args[1:5])))
    elif command == "compare":
        print(compare(args[0], args[1], float(args[2]), int(args[3])))
    else:
        sys.exit(f"unknown command {command}")
