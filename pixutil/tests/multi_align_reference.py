"""Image pairs for the multi-point alignment's tests, made with
scikit-image, and the shift that scikit-image's phase correlation finds.
Results go to standard output as lines of integers.

  similar W H DEGREES ZOOM SHIFTX SHIFTY
      two lines of W x H bytes: a smooth random texture, and the texture
      turned by DEGREES (from +x towards +y) about the image centre, zoomed
      and shifted, as the alignment's record describes the transformation
      (pixel (i, j) covering [i, i + 1) x [j, j + 1), centre (W/2, H/2))
  phase W H
      two W x H images on standard input, the first to be aligned to the
      second: the shift x, y (whole pixels) that phase correlation finds
"""
import sys

import numpy as np
from scipy import ndimage
from skimage import registration, transform


def texture(width, height):
    noise = np.random.default_rng(44).random((height, width))
    smooth = ndimage.gaussian_filter(noise, 2.5)
    smooth -= smooth.min()
    return smooth * (255.0 / smooth.max())


def similar(width, height, degrees, zoom, shift_x, shift_y):
    first = texture(width, height)
    angle = np.deg2rad(degrees)
    centre = np.array([width / 2.0, height / 2.0])
    turn = zoom * np.array([[np.cos(angle), -np.sin(angle)], [np.sin(angle), np.cos(angle)]])
    # Pixel positions: a position p of the record's plane is the pixel
    # position p - 1/2.
    offset = centre + np.array([shift_x, shift_y]) - 0.5 - turn @ (centre - 0.5)
    forward = transform.SimilarityTransform(scale=zoom, rotation=angle, translation=offset)
    second = transform.warp(first, forward.inverse, order=1, mode="constant", cval=0.0, preserve_range=True)
    return [np.rint(first).astype(np.uint8), np.rint(second).astype(np.uint8)]


def phase(width, height):
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8)
    first = data[: width * height].reshape(height, width).astype(float)
    second = data[width * height :].reshape(height, width).astype(float)
    shift, _, _ = registration.phase_cross_correlation(second, first)
    return [np.array([int(round(shift[1])), int(round(shift[0]))])]


def main():
    mode = sys.argv[1]
    if mode == "similar":
        lines = similar(int(sys.argv[2]), int(sys.argv[3]), *map(float, sys.argv[4:8]))
    else:
        lines = phase(int(sys.argv[2]), int(sys.argv[3]))
    for line in lines:
        print(" ".join(str(int(v)) for v in np.asarray(line).ravel()))


if __name__ == "__main__":
    main()
