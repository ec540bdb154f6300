#!/usr/bin/python3
"""Pictures for the Transform Image script test, and what they show.

  write FOLDER                 writes ramp.png: 8-bit grey, 48 x 30, a
                               smooth pattern of every grey level
  check ORIGINAL RESULT ANGLE INTERP
                               the result's width and height, then the
                               number of pixels whose centre maps into the
                               original and that differ by more than one grey
                               level from the reference (affine_reference.py:
                               INTERP 2 SciPy's bilinear, 4 Keys' cubic) of
                               the original turned by ANGLE degrees (clockwise
                               on the screen) about its centre onto the
                               turned outline
  picture PNG                  the picture's width, height and number of
                               distinct colours
  blacks PICTURE X Y W H       the number of black pixels in the area
"""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "pixutil", "tests"))
from affine_reference import transformed  # noqa: E402


def ramp():
    y, x = np.mgrid[0:30, 0:48]
    return ((x * 5 + y * 3 + (x * y) % 17) % 256).astype(np.uint8)


def check(original, result, angle, interp):
    source = np.asarray(Image.open(original).convert("L")).astype(float)
    target = np.asarray(Image.open(result).convert("L")).astype(float)
    h, w = source.shape
    th, tw = target.shape
    c, s = np.cos(np.radians(angle)), np.sin(np.radians(angle))
    # Turned about the centre, then moved so that the outline starts at 0.
    corners = np.array([[c * x - s * y, s * x + c * y] for x in (-w / 2, w / 2) for y in (-h / 2, h / 2)])
    low = corners.min(axis=0)
    tx = -c * w / 2 + s * h / 2 - low[0]
    ty = -s * w / 2 - c * h / 2 - low[1]
    values, inside = transformed(source[..., None], c, -s, tx, s, c, ty, tw, th, interp)
    off = np.abs(np.clip(values[..., 0], 0, 255) - target) > 1
    print(tw, th, int(np.count_nonzero(off & inside)))


def picture(png):
    image = np.asarray(Image.open(png).convert("RGB"))
    print(image.shape[1], image.shape[0], len(np.unique(image.reshape(-1, 3), axis=0)))


def blacks(png, x, y, w, h):
    area = np.asarray(Image.open(png).convert("RGB"))[y:y + h, x:x + w]
    print(int(np.count_nonzero(area.max(axis=2) == 0)))


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "write":
        Image.fromarray(ramp(), "L").save(os.path.join(args[0], "ramp.png"))
    elif mode == "check":
        check(args[0], args[1], float(args[2]), int(args[3]))
    elif mode == "picture":
        picture(args[0])
    elif mode == "blacks":
        blacks(args[0], *map(int, args[1:]))


main()
