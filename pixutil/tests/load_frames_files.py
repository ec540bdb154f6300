#!/usr/bin/python3
"""Multi-page TIFF files as tifffile writes them, for the load-frames tests.

    load_frames_files.py pages PATH SPEC...
        one page per SPEC "WIDTHxHEIGHTxBITS[:PATTERN]" (BITS 8 or 16),
        deflate-compressed; PATTERN "ramp" (default: (x + 7 * page) % 256,
        times 256 for 16 bits), "left" (left half black, right half white),
        "right" (the other way round) or "palette" (8 bits: a palette
        image, its left half red, its right half blue)
"""
import sys

import numpy
import tifffile


def page(spec, index):
    size, _, pattern = spec.partition(":")
    width, height, bits = (int(v) for v in size.split("x"))
    dtype = numpy.uint8 if bits == 8 else numpy.uint16
    top = 255 if bits == 8 else 65535
    x = numpy.arange(width)[numpy.newaxis, :].repeat(height, axis=0)
    if pattern in ("left", "right"):
        bright = (x >= width // 2) if pattern == "left" else (x < width // 2)
        return numpy.where(bright, top, 0).astype(dtype)
    ramp = (x + 7 * index) % 256
    return (ramp if bits == 8 else ramp * 256).astype(dtype)


# The palette pages' colour map: entry 1 red, entry 2 blue, the rest black.
COLOURS = numpy.zeros((3, 256), dtype=numpy.uint16)
COLOURS[0, 1] = COLOURS[2, 2] = 65535


def pages(path, specs):
    with tifffile.TiffWriter(path) as tif:
        for index, spec in enumerate(specs):
            if spec.endswith(":palette"):
                indices = (page(spec.replace(":palette", ":left"), index) // 255 + 1).astype(numpy.uint8)
                tif.write(indices, compression="zlib", photometric="palette", colormap=COLOURS)
            else:
                tif.write(page(spec, index), compression="zlib", photometric="minisblack")


if __name__ == "__main__":
    if sys.argv[1] == "pages":
        pages(sys.argv[2], sys.argv[3:])
    else:
        sys.exit("unknown kind " + sys.argv[1])
