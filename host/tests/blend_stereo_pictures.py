#!/usr/bin/python3
"""Pictures for the blending and stereo tests, and what the results hold.

  write FOLDER          writes left.png and right.png: grey, 40 x 30, a
                        ramp and a pattern of another kind (Pillow)
  blend FILE WEIGHT     the largest difference of the saved image from
                        WEIGHT % of left and the rest of right
  stereo FILE           "R G B": the largest differences of the saved RGB
                        image's red from left, green from right and blue
                        from 0
"""
import sys

import numpy as np
import tifffile
from PIL import Image


def pictures():
    y, x = np.mgrid[0:30, 0:40]
    return (x * 6 + y).astype(np.uint8), ((x * 7 + y * 13) % 256).astype(np.uint8)


def read(path):
    return tifffile.imread(path).astype(np.int64) if path.endswith(".tif") else np.asarray(Image.open(path), np.int64)


def main():
    mode = sys.argv[1]
    left, right = (p.astype(np.int64) for p in pictures())
    if mode == "write":
        for name, image in zip(("left.png", "right.png"), pictures()):
            Image.fromarray(image).save(f"{sys.argv[2]}/{name}")
    elif mode == "blend":
        weight = int(sys.argv[3]) / 100
        expected = np.rint(weight * left + (1 - weight) * right)
        print(int(np.abs(read(sys.argv[2]) - expected).max()))
    elif mode == "stereo":
        image = read(sys.argv[2])
        print(*(int(np.abs(image[..., c] - e).max()) for c, e in enumerate((left, right, 0))))


if __name__ == "__main__":
    main()
