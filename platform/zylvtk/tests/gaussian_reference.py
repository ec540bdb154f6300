"""Reference Gaussian blurs from SciPy for the zylvtk tests.

Standard input: one case a line, "NAME WIDTH HEIGHT CHANNELS BYTES SIGMA R
LEFT TOP RIGHT BOTTOM": the pixels of NAME.raw (in the current folder; rows
top-down, channels interleaved, two-byte samples little-endian) blurred with
scipy.ndimage.gaussian_filter (truncate R / SIGMA, mode "nearest", each
channel alone), rounded half up, and the inclusive area cut out go to
NAME.out in the same layout.
"""
import sys

import numpy as np
from scipy.ndimage import gaussian_filter

for line in sys.stdin:
    name, *numbers = line.split()
    width, height, channels, size = (int(v) for v in numbers[:4])
    sigma, radius = float(numbers[4]), int(numbers[5])
    left, top, right, bottom = (int(v) for v in numbers[6:10])
    dtype = np.uint8 if size == 1 else np.dtype("<u2")
    pixels = np.fromfile(f"{name}.raw", dtype=dtype).reshape(height, width, channels)
    sigmas = (sigma, sigma, 0)
    blurred = gaussian_filter(pixels.astype(np.float64), sigmas, truncate=radius / sigma, mode="nearest")
    rounded = np.clip(np.floor(blurred + 0.5), 0, np.iinfo(dtype).max).astype(dtype)
    rounded[top:bottom + 1, left:right + 1].tofile(f"{name}.out")
