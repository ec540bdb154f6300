#!/usr/bin/python3
"""TIFF files of the image series tests, read and written by tifffile.

read PATH...          for each file: "height width samples compression
                      pages", then its first page's pixels row by row as
                      the engine reads them (RGB as R << 16 | G << 8 | B);
                      an empty line for lossy JPEG pages, which Debian's
                      tifffile cannot decode
write PATH VALUE W H  writes an 8-bit grey TIFF of that size, every pixel
                      VALUE, as another program would leave it
"""
import sys

import numpy
import tifffile

JPEG = 7


def read(paths):
    for path in paths:
        with tifffile.TiffFile(path) as tiff:
            page = tiff.pages[0]
            samples = page.samplesperpixel
            print(page.imagelength, page.imagewidth, samples, int(page.compression), len(tiff.pages))
            if page.compression == JPEG:
                print()
                continue
            pixels = page.asarray().astype(numpy.int64)
            if samples == 3:
                pixels = pixels[..., 0] << 16 | pixels[..., 1] << 8 | pixels[..., 2]
            print(" ".join(str(v) for v in pixels.ravel()))


def write(path, value, width, height):
    tifffile.imwrite(path, numpy.full((height, width), value, dtype=numpy.uint8))


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2:])
    else:
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
