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
  image SHOT X Y W H  where the area of a screenshot shows the scene: the
                  left and top of its pixel 0, 0 and its zoom ("none")
  yellow SHOT X Y W H the number of yellow pixels in the area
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


def screen_area(args):
    x, y, w, h = (int(v) for v in args[2:6])
    return np.asarray(Image.open(args[1]).convert("RGB"))[y:y + h, x:x + w], x, y


def find_scene(args):
    area, x, y = screen_area(args)
    grey = cv2.cvtColor(area, cv2.COLOR_RGB2GRAY)
    picture = scene()

    def match(zoom):
        size = (round(picture.shape[1] * zoom), round(picture.shape[0] * zoom))
        if size[0] > grey.shape[1] or size[1] > grey.shape[0]:
            return -1.0, (0, 0)
        shown = cv2.resize(picture, size, interpolation=cv2.INTER_NEAREST)
        _, best, _, at = cv2.minMaxLoc(cv2.matchTemplate(grey, shown, cv2.TM_CCOEFF_NORMED))
        return best, at

    zooms = [z / 4 for z in range(2, 33)]
    zoom = max(zooms, key=lambda z: match(z)[0])
    zoom = max((zoom + d / 50 for d in range(-6, 7)), key=lambda z: match(z)[0])
    best, (left, top) = match(zoom)
    print("none" if best < 0.8 else "%d %d %f" % (x + left, y + top, zoom))


def main(args):
    if args[0] == "image":
        find_scene(args)
        return 0
    if args[0] == "yellow":
        area = screen_area(args)[0].astype(int)
        print(int(((area[:, :, 0] > 200) & (area[:, :, 1] > 200) & (area[:, :, 2] < 100)).sum()))
        return 0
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
