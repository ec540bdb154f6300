#!/usr/bin/python3
"""Pictures of the two-image alignment's tests.

    align_images_pictures.py DIR DX DY
        texture.png: 128 x 96 smoothed noise (scipy), 8-bit grey
        shifted.png: the same moved DX pixels right and DY down (numpy.roll)
        small.png:   a 64 x 96 cut of it (another size)
"""
import os
import sys

import numpy as np
from PIL import Image
from scipy import ndimage


def main(folder, dx, dy):
    rng = np.random.default_rng(44)
    noise = ndimage.gaussian_filter(rng.random((96, 128)), 2.0)
    grey = np.round(255 * (noise - noise.min()) / (noise.max() - noise.min())).astype(np.uint8)
    Image.fromarray(grey).save(os.path.join(folder, "texture.png"))
    Image.fromarray(np.roll(grey, (dy, dx), axis=(0, 1))).save(os.path.join(folder, "shifted.png"))
    Image.fromarray(grey[:, :64]).save(os.path.join(folder, "small.png"))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
