#!/usr/bin/python3
"""Pictures of the Search Pattern command's tests, written with Pillow, and
their checks against OpenCV's matchTemplate (TM_CCOEFF_NORMED is the
search's correlation coefficient).

  write DIR       scene.png (a smooth random texture, 120 x 90) and
                  pattern.png (its 28 x 24 pixels from column 50, row 30)
  verify DIR TIF  the verification image against the coefficients of the
                  pattern at every position of the scene: prints the largest
                  difference from round(127.5 (r + 1)) and the position of
                  OpenCV's best match
  best DIR        OpenCV's best match of the pattern in the scene: "x y"
  frame DIR TIF X Y   the scene saved with its overlay played into it: how
                  many pixels of the frame of the pattern's size at X, Y
                  are not of the frame's one colour, and how many pixels
                  of the scene there had that colour before
"""
import sys

import cv2
import numpy as np
import tifffile
from PIL import Image
from scipy import ndimage

PATTERN_X, PATTERN_Y, PATTERN_W, PATTERN_H = 50, 30, 28, 24


def scene():
    rng = np.random.default_rng(44)
    noise = ndimage.gaussian_filter(rng.normal(size=(90, 120)), 2.0)
    noise = (noise - noise.min()) / (noise.max() - noise.min())
    return np.round(noise * 255).astype(np.uint8)


def coefficients(folder):
    picture = np.asarray(Image.open(folder + "/scene.png").convert("L"))
    pattern = np.asarray(Image.open(folder + "/pattern.png").convert("L"))
    return cv2.matchTemplate(picture, pattern, cv2.TM_CCOEFF_NORMED)


def main(args):
    if args[0] == "write":
        image = scene()
        Image.fromarray(image).save(args[1] + "/scene.png")
        part = image[PATTERN_Y:PATTERN_Y + PATTERN_H, PATTERN_X:PATTERN_X + PATTERN_W]
        Image.fromarray(part).save(args[1] + "/pattern.png")
        return 0
    r = coefficients(args[1])
    y, x = np.unravel_index(np.argmax(r), r.shape)
    if args[0] == "best":
        print(x, y)
        return 0
    if args[0] == "frame":
        shown = tifffile.imread(args[2]).astype(int)
        picture = np.asarray(Image.open(args[1] + "/scene.png").convert("L")).astype(int)
        x, y = int(args[3]), int(args[4])
        right, bottom = x + PATTERN_W - 1, y + PATTERN_H - 1
        border = np.zeros(shown.shape, bool)
        border[y, x:right + 1] = border[bottom, x:right + 1] = True
        border[y:bottom + 1, x] = border[y:bottom + 1, right] = True
        colour = np.bincount(shown[border]).argmax()
        print(int((shown[border] != colour).sum()), int((picture[border] == colour).sum()))
        return 0
    if args[0] == "verify":
        verification = tifffile.imread(args[2])
        expected = np.round(127.5 * (np.clip(r, -1, 1) + 1))
        shown = verification[:r.shape[0], :r.shape[1]].astype(float)
        print(int(np.abs(shown - expected).max()), x, y)
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
