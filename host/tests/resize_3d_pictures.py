#!/usr/bin/python3
"""Stacks for the Resize 3D tests, and what the resized stacks hold.

  write FOLDER                 writes stack.tif (tifffile): four grey pages of
                               20 x 16, a ramp through the volume
  check FILE W H N             "PAGES LARGEST": the number of pages of the
                               TIFF, and (when it holds W x H x N) the largest
                               difference from scipy.ndimage.zoom of the
                               stack to that size, trilinear
"""
import sys

import numpy as np
import tifffile
from scipy import ndimage


def stack():
    z, y, x = np.mgrid[0:4, 0:16, 0:20]
    return ((x * 11 + y * 7 + z * 40) % 256).astype(np.uint8)


def check(path, width, height, frames):
    pages = tifffile.imread(path)
    if pages.ndim == 2:
        pages = pages[np.newaxis]
    if pages.shape != (frames, height, width):
        return f"{pages.shape[0]} -1"
    source = stack().astype(np.float64)
    expected = ndimage.zoom(source, (frames / source.shape[0], height / source.shape[1], width / source.shape[2]),
                            order=1, grid_mode=True, mode="nearest")
    largest = np.abs(np.clip(np.floor(expected + 0.5), 0, 255) - pages.astype(np.float64)).max()
    return f"{pages.shape[0]} {largest:.0f}"


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "write":
        tifffile.imwrite(f"{args[0]}/stack.tif", stack(), photometric="minisblack")
    elif command == "check":
        print(check(args[0], int(args[1]), int(args[2]), int(args[3])))
