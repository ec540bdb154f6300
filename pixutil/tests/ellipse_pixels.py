#!/usr/bin/python3
"""The ellipse through drawn pixels, for the ellipse fit's tests.

  ellipse FILE   FILE holds one "x y" pixel position a line; prints the
                 centre, the semi-major and semi-minor axis and the angle of
                 the major axis (radians, in [0, pi)) of the ellipse that
                 scikit-image's EllipseModel fits to them
"""
import math
import sys

import numpy as np
from skimage.measure import EllipseModel


def main():
    points = np.loadtxt(sys.argv[2], ndmin=2)
    model = EllipseModel()
    if not model.estimate(points):
        print("none")
        return
    xc, yc, a, b, theta = model.params
    if a < b:
        a, b, theta = b, a, theta + math.pi / 2
    print(xc, yc, a, b, theta % math.pi)


main()
