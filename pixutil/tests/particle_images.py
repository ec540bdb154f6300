#!/usr/bin/python3
"""Particle images and reference maps for the particle alignment's tests.

  ellipse PATH W H CX CY A B ANGLE [rgb | u16]
        writes a W x H TIFF file (tifffile) holding one filled ellipse on 0:
        centre (CX, CY) in pixel-square positions (pixel (x, y) centred at
        (x + 0.5, y + 0.5)), semi-axes A and B, the A axis turned ANGLE
        degrees counter-clockwise on screen (image y runs down); inside
        pixels 90 + (3x + 5y) % 120, so that the grey values show a turn;
        with "rgb" an RGB image of that grey in all three channels, with
        "u16" a 16-bit image of 256 times that grey
  nearness W H
        reads a W x H one-byte image on standard input and prints, row by
        row, max(0, 64 - d) rounded, d the Euclidean distance (SciPy) of each
        pixel from the nearest border pixel of the non-zero pixels (those
        with a 4-neighbour that is 0 or off the image)
  moved W H CX CY ANGLE SX SY
        reads a W x H one-byte image on standard input and prints, row by
        row, that image turned ANGLE degrees counter-clockwise on screen
        about (CX, CY), then shifted by (SX, SY): SciPy's affine_transform,
        bilinear, 0 outside, rounded half up
"""
import math
import sys

import numpy as np
import tifffile
from scipy import ndimage


def ellipse(path, width, height, cx, cy, a, b, angle, form):
    y, x = np.mgrid[0:height, 0:width]
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    t = math.radians(angle)
    u = dx * math.cos(t) - dy * math.sin(t)
    v = dx * math.sin(t) + dy * math.cos(t)
    inside = (u / a) ** 2 + (v / b) ** 2 <= 1.0
    image = np.where(inside, 90 + (3 * x + 5 * y) % 120, 0).astype(np.uint8)
    if form == "rgb":
        tifffile.imwrite(path, np.stack([image] * 3, axis=-1), photometric="rgb")
    elif form == "u16":
        tifffile.imwrite(path, image.astype(np.uint16) * 256, photometric="minisblack")
    else:
        tifffile.imwrite(path, image, photometric="minisblack")


def nearness(width, height):
    mask = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(height, width) > 0
    cross = ndimage.generate_binary_structure(2, 1)
    border = mask & ~ndimage.binary_erosion(mask, cross, border_value=0)
    distance = ndimage.distance_transform_edt(~border)
    values = np.rint(np.maximum(0.0, 64.0 - distance)).astype(np.int64)
    for row in values:
        print(" ".join(str(v) for v in row))


def moved(width, height, cx, cy, angle, sx, sy):
    image = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8).reshape(height, width).astype(np.float64)
    t = math.radians(angle)
    # Screen-counter-clockwise turn in (x, y) with y down, and its inverse,
    # written for (row, column) indices whose pixel centres lie at + 0.5.
    inverse_xy = np.array([[math.cos(t), -math.sin(t)], [math.sin(t), math.cos(t)]])
    inverse = inverse_xy[::-1, ::-1]
    centre = np.array([cy, cx])
    shift = np.array([sy, sx])
    offset = 0.5 * np.ones(2) - centre - shift
    # source index = inverse (target index + 0.5 - centre - shift) + centre - 0.5
    offset = inverse @ offset + centre - 0.5
    result = ndimage.affine_transform(image, inverse, offset=offset, order=1, mode="constant", cval=0.0)
    for row in np.floor(result + 0.5).astype(np.int64):
        print(" ".join(str(v) for v in row))


def main():
    mode = sys.argv[1]
    if mode == "ellipse":
        path, numbers = sys.argv[2], sys.argv[3:10]
        width, height = int(numbers[0]), int(numbers[1])
        cx, cy, a, b, angle = map(float, numbers[2:7])
        ellipse(path, width, height, cx, cy, a, b, angle, sys.argv[10] if len(sys.argv) > 10 else "")
    elif mode == "moved":
        moved(int(sys.argv[2]), int(sys.argv[3]), *map(float, sys.argv[4:9]))
    elif mode == "nearness":
        nearness(int(sys.argv[2]), int(sys.argv[3]))


main()
