#!/usr/bin/python3
"""Pictures for the ellipse fit's and the thread lengths' script and desktop
tests.

  write FOLDER        writes field.png: RGB, 200 x 140, grey 60 with a
                      magenta square over pixels 8 to 17 (to find the
                      picture on a screen); fibre.png: 8-bit grey, 320 x 200, a fibre of
                      grey 210 over columns 40 to 280 on grey 40, crossed by
                      two dark threads; fibre16.tif: the same fibre in
                      16-bit grey (tifffile)
  clicks              the 20 pixels clicked on the known ellipse (centre
                      100.3, 70.6, semi-axes 62 and 38, turned by 0.45 rad
                      from +x towards +y), one "x y" a line
  ellipse PICTURE [X Y W H LEFT TOP SCALE]
                      the centre, semi-axes and angle of the ellipse that
                      scikit-image fits to the yellow pixels of PICTURE (or
                      of that area of a screenshot, where the picture's
                      pixel 0, 0 starts at LEFT, TOP and SCALE screen pixels
                      make one picture pixel), in picture pixels, less the
                      known ellipse's: five differences
  image PICTURE X Y W H
                      where the area of a screenshot shows field.png: the
                      left and top of its pixel 0, 0 and its zoom, found by
                      its square
  colours PICTURE [X Y W H]
                      the counts of pure red, pure blue and pure white
                      pixels (the thread measurement's edges, paths and
                      labels)
"""
import math
import sys

import numpy as np
from PIL import Image

KNOWN = (100.3, 70.6, 62.0, 38.0, 0.45)


def clicks():
    x0, y0, a, b, angle = KNOWN
    points = []
    for i in range(20):
        t = 0.1 + 2 * math.pi * i / 20
        u, v = a * math.cos(t), b * math.sin(t)
        # Halves away from zero, as the workbench rounds.
        x = x0 + u * math.cos(angle) - v * math.sin(angle)
        y = y0 + u * math.sin(angle) + v * math.cos(angle)
        points.append((int(math.floor(x + 0.5)), int(math.floor(y + 0.5))))
    return points


def fibre():
    y, x = np.mgrid[0:200, 0:320].astype(float)
    image = np.where((x >= 40) & (x <= 280), 210.0, 40.0)
    for row, slope in ((60, 0.1), (140, -0.08)):
        d = (y - (row + slope * (x - 160))) / math.sqrt(1 + slope * slope)
        image -= np.where((x >= 40) & (x <= 280), 90 * np.exp(-d * d / (2 * 1.2 * 1.2)), 0)
    return np.rint(image)


def area(args):
    picture = np.asarray(Image.open(args[0]).convert("RGB")).astype(int)
    if len(args) >= 5:
        x, y, w, h = (int(v) for v in args[1:5])
        return picture[y:y + h, x:x + w], x, y
    return picture, 0, 0


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        field = np.full((140, 200, 3), 60, np.uint8)
        field[8:18, 8:18] = (255, 0, 255)
        Image.fromarray(field).save(args[0] + "/field.png")
        Image.fromarray(fibre().astype(np.uint8)).save(args[0] + "/fibre.png")
        import tifffile
        tifffile.imwrite(args[0] + "/fibre16.tif", (fibre() * 256).astype(np.uint16))
        return
    if command == "clicks":
        for x, y in clicks():
            print(x, y)
        return
    if command == "ellipse":
        from skimage.measure import EllipseModel
        pixels, left, top = area(args)
        rows, cols = np.nonzero((pixels == (255, 255, 0)).all(axis=2))
        scale, origin = 1.0, (0.0, 0.0)
        if len(args) == 8:
            origin, scale = (float(args[5]) - left, float(args[6]) - top), float(args[7])
        # Screen pixel centres in picture pixels, whose centres are whole.
        points = np.column_stack(((cols + 0.5 - origin[0]) / scale - 0.5, (rows + 0.5 - origin[1]) / scale - 0.5))
        model = EllipseModel()
        if len(points) < 5 or not model.estimate(points):
            print("none")
            return
        xc, yc, a, b, theta = model.params
        if a < b:
            a, b, theta = b, a, theta + math.pi / 2
        difference = math.remainder(theta - KNOWN[4], math.pi)
        print(xc - KNOWN[0], yc - KNOWN[1], a - KNOWN[2], b - KNOWN[3], difference)
        return
    if command == "image":
        pixels, left, top = area(args)
        rows, cols = np.nonzero((pixels == (255, 0, 255)).all(axis=2))
        if len(rows) == 0:
            print("none")
            return
        scale = (cols.max() - cols.min() + 1) / 10
        print(left + cols.min() - 8 * scale, top + rows.min() - 8 * scale, scale)
        return
    if command == "colours":
        pixels, _, _ = area(args)
        counts = [int((pixels == c).all(axis=2).sum()) for c in ((255, 0, 0), (0, 0, 255), (255, 255, 255))]
        print(*counts)
        return
    sys.exit("unknown command " + command)


main()
