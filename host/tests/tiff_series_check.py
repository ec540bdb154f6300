#!/usr/bin/python3
"""TIFF image series that Image > Save Sequence writes, read by tifffile.

  series HEADER ALPHA   "FRAMES LARGEST HEADER": the number of frame files
                        beside the header (HEADER less ".tfs", then 1.tif,
                        2.tif, ... up to the first one missing), their
                        largest difference from the save-sequence pictures
                        and their blends at ALPHA (-1 when the count
                        differs), and 1 when the header file is the series
                        header line alone, else 0
  older HEADER COUNT    an older series: the header line and COUNT frame
                        files of flat grey
  foreign PATH          an 8-bit grey TIFF as another program leaves it
"""
import os
import sys

import numpy as np
import tifffile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_sequence_pictures import expected_frames  # noqa: E402

HEADER_LINE = b"TIFF Image Series Header\r\n"


def frame_names(header):
    stem = header[: -len(".tfs")]
    n = 1
    while os.path.exists(f"{stem}{n}.tif"):
        yield f"{stem}{n}.tif"
        n += 1


def series_check(header, alpha):
    frames = [tifffile.imread(name).astype(np.float64) for name in frame_names(header)]
    expected = expected_frames(alpha)
    largest = -1.0
    if len(frames) == len(expected):
        largest = max(float(np.abs(a - b).max()) for a, b in zip(frames, expected))
    with open(header, "rb") as file:
        is_header = file.read() == HEADER_LINE
    return f"{len(frames)} {largest:.0f} {int(is_header)}"


def write_grey(path, value):
    tifffile.imwrite(path, np.full((8, 8), value, np.uint8))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "series":
        print(series_check(args[0], int(args[1])))
    elif command == "older":
        with open(args[0], "wb") as file:
            file.write(HEADER_LINE)
        for n in range(1, int(args[1]) + 1):
            write_grey(f"{args[0][:-len('.tfs')]}{n}.tif", 200)
    elif command == "foreign":
        write_grey(args[0], 7)
    else:
        sys.exit(f"unknown command {command}")
