#!/usr/bin/python3
"""A multi-page TIFF for the Load Multi Frame Image tests, and what a loaded
stack holds.

  write FOLDER                 writes frames.tif with tifffile: ten 8-bit
                               pages of 40 x 30, page k random (seed k)
  pages SAVED K...             "equal" when the pages of SAVED are pages K...
                               of frames.tif beside it, in that order; else
                               what differs
"""
import os
import sys

import numpy as np
import tifffile


def page(k):
    return np.random.default_rng(k).integers(0, 256, (30, 40), dtype=np.uint8)


def write(folder):
    with tifffile.TiffWriter(os.path.join(folder, "frames.tif")) as tif:
        for k in range(10):
            tif.write(page(k), photometric="minisblack")


def pages(saved, chosen):
    with tifffile.TiffFile(saved) as tif:
        read = [p.asarray() for p in tif.pages]
    if len(read) != len(chosen):
        return "%d pages" % len(read)
    for got, k in zip(read, chosen):
        if got.shape != (30, 40) or not np.array_equal(got, page(k)):
            return "page %d differs" % k
    return "equal"


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    elif sys.argv[1] == "pages":
        print(pages(sys.argv[2], [int(k) for k in sys.argv[3:]]))
    else:
        sys.exit("unknown kind " + sys.argv[1])
