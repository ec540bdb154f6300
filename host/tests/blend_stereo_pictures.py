#!/usr/bin/python3
"""Pictures for the blending and stereo tests, and what the results hold.

  write FOLDER          writes left.png and right.png: grey, 40 x 30, a
                        ramp and a pattern of another kind (Pillow); and
                        stereo.png, 64 x 48 RGB: red 200, green 40, blue 0
  blend FILE WEIGHT     the largest difference of the saved image (grey,
                        or each channel of an RGB one) from WEIGHT % of
                        left and the rest of right
  stereo FILE           "R G B": the largest differences of the saved RGB
                        image's red from left, green from right and blue
                        from 0
  colourful PNG X Y W H  how many pixels of the rectangle of a screenshot
                        have red and green more than 60 apart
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
        stereo = np.zeros((48, 64, 3), np.uint8)
        stereo[..., 0], stereo[..., 1] = 200, 40
        Image.fromarray(stereo).save(f"{sys.argv[2]}/stereo.png")
    elif mode == "blend":
        weight = int(sys.argv[3]) / 100
        expected = np.rint(weight * left + (1 - weight) * right)
        image = read(sys.argv[2])
        # A grey picture copied to the clipboard comes as RGB: each channel is compared.
        if image.ndim == 3:
            expected = expected[..., None]
        print(int(np.abs(image - expected).max()))
    elif mode == "stereo":
        image = read(sys.argv[2])
        print(*(int(np.abs(image[..., c] - e).max()) for c, e in enumerate((left, right, 0))))
    elif mode == "colourful":
        x, y, w, h = map(int, sys.argv[3:7])
        shot = np.asarray(Image.open(sys.argv[2]).convert("RGB"), np.int64)[y : y + h, x : x + w]
        print(int((np.abs(shot[..., 0] - shot[..., 1]) > 60).sum()))


if __name__ == "__main__":
    main()
