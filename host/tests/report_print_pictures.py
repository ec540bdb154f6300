#!/usr/bin/env python3
"""Where a report's red image lies, on the screen and on the printed paper.

  report_print_pictures.py red PNG L T R B
      The box around the reddish pixels inside the region L..B, as
      fractions of the region's width and height: "red X0 Y0 X1 Y1" (three
      decimals), or "red none".
"""
import sys

from PIL import Image


def reddish(pixel):
    r, g, b = pixel
    return r > 150 and g < 90 and b < 90


def red(png, left, top, right, bottom):
    pixels = Image.open(png).convert("RGB").load()
    xs, ys = [], []
    for j in range(top, bottom):
        for i in range(left, right):
            if reddish(pixels[i, j]):
                xs.append(i)
                ys.append(j)
    if not xs:
        print("red none")
        return
    w, h = right - left, bottom - top
    print("red %.3f %.3f %.3f %.3f" % ((min(xs) - left) / w, (min(ys) - top) / h,
                                        (max(xs) + 1 - left) / w, (max(ys) + 1 - top) / h))


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] == "red":
        red(sys.argv[2], *(int(v) for v in sys.argv[3:7]))
    else:
        sys.exit(__doc__)
