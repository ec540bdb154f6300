#!/usr/bin/python3
"""A stack for the Visualize 3D tests, and what a saved view holds.

  write FOLDER        writes stack.tif (tifffile): 7 pages of 13 x 9 grey
                      pixels, every sample different along each axis
  compare FILE KIND AXIS
                      "W H LARGEST": the size of the saved TIFF and its
                      largest difference from numpy's projection of the
                      stack (KIND max, min or sum; AXIS Y: a row per page,
                      Z: the pages on top of each other)
"""
import sys

import numpy as np
import tifffile


def stack():
    z, y, x = np.mgrid[0:7, 0:9, 0:13]
    return ((z * 37 + x * 11 + y * 23 + (x * y * z) % 17) % 256).astype(np.uint8)


def projection(kind, axis):
    along = {"Y": 1, "Z": 0}[axis]
    volume = stack()
    if kind == "sum":
        return np.minimum(volume.sum(axis=along, dtype=np.uint64), 65535)
    return getattr(volume, kind)(axis=along)


def main():
    if sys.argv[1] == "write":
        tifffile.imwrite(f"{sys.argv[2]}/stack.tif", stack())
    elif sys.argv[1] == "compare":
        saved = tifffile.imread(sys.argv[2])
        expected = projection(sys.argv[3], sys.argv[4])
        if saved.shape != expected.shape:
            print(saved.shape[1], saved.shape[0], -1)
            return
        largest = int(np.abs(saved.astype(np.int64) - expected.astype(np.int64)).max())
        print(saved.shape[1], saved.shape[0], largest)


if __name__ == "__main__":
    main()
