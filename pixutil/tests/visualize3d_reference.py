#!/usr/bin/python3
"""Projections of a stack as numpy makes them, for the 3D sheet's tests.

visualize3d_reference.py RAW FRAMES HEIGHT WIDTH BYTES KIND AXIS
RAW holds the frames one after the other (rows top-down, little endian);
KIND is max, min or sum (saturated at 65535), AXIS 0 (along X: a column per
frame), 1 (along Y: a row per frame) or 2 (along Z). Prints the result's
width, height and pixels row by row."""
import sys

import numpy as np


def main():
    raw, frames, height, width, size, kind, axis = sys.argv[1:]
    dtype = np.uint8 if size == "1" else np.dtype("<u2")
    stack = np.fromfile(raw, dtype=dtype).reshape(int(frames), int(height), int(width))
    along = {"0": 2, "1": 1, "2": 0}[axis]
    if kind == "sum":
        result = np.minimum(stack.sum(axis=along, dtype=np.uint64), 65535)
    else:
        result = getattr(stack, kind)(axis=along)
    if axis == "0":
        result = result.T  # rows are Y, columns the frames
    print(result.shape[1], result.shape[0], *result.ravel().tolist())


if __name__ == "__main__":
    main()
