#!/usr/bin/python3
"""Reference for the stack resize tests: scipy.ndimage.zoom of a stack.

Arguments: width height frames bytes-per-pixel new-width new-height
new-frames order. Standard input: the frames' raw little-endian pixels,
frame after frame. Prints one line of pixel values per resized frame.
"""
import sys

import numpy as np
from scipy import ndimage

w, h, n, size, nw, nh, nn, order = (int(a) for a in sys.argv[1:9])
kind = np.uint8 if size == 1 else np.dtype("<u2")
volume = np.frombuffer(sys.stdin.buffer.read(), dtype=kind).reshape(n, h, w)
zoomed = ndimage.zoom(volume.astype(np.float64), (nn / n, nh / h, nw / w), order=order,
                      grid_mode=True, mode="nearest")
assert zoomed.shape == (nn, nh, nw), zoomed.shape
top = 255 if size == 1 else 65535
zoomed = np.clip(np.floor(zoomed + 0.5), 0, top).astype(np.int64)
for frame in zoomed:
    print(" ".join(str(v) for v in frame.ravel()))
