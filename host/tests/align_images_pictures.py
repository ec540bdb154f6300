#!/usr/bin/python3
"""Pictures for the Align Images tests, and how well a result aligns.

  write FOLDER          writes first.png and second.png (Pillow): 128 x 128
                        grey, smoothed noise (SciPy); second is first moved
                        4 pixels right and 3 down
  compare FILE          "DIFF DY DX": the largest difference of the saved
                        image from second inside a 16-pixel margin, and the
                        shift between them that scikit-image's
                        phase_cross_correlation finds there
  redgreen FILE         "R G": the largest differences of the saved RGB
                        image's red from the aligned first and its green
                        from second, inside the margin
"""
import sys

import numpy as np
import tifffile
from PIL import Image
from scipy import ndimage
from skimage.registration import phase_cross_correlation

SHIFT_X, SHIFT_Y, MARGIN = 4, 3, 16


def pictures():
    noise = np.random.default_rng(44).uniform(0, 255, (160, 160))
    smooth = ndimage.gaussian_filter(noise, 3)
    smooth = (smooth - smooth.min()) * 255 / (smooth.max() - smooth.min())
    first = smooth[16:144, 16:144]
    second = smooth[16 - SHIFT_Y : 144 - SHIFT_Y, 16 - SHIFT_X : 144 - SHIFT_X]
    return np.rint(first).astype(np.uint8), np.rint(second).astype(np.uint8)


def inner(image):
    return image[MARGIN:-MARGIN, MARGIN:-MARGIN].astype(np.int64)


def read(path):
    return tifffile.imread(path) if path.endswith(".tif") else np.asarray(Image.open(path))


def main():
    mode = sys.argv[1]
    first, second = pictures()
    if mode == "write":
        Image.fromarray(first).save(f"{sys.argv[2]}/first.png")
        Image.fromarray(second).save(f"{sys.argv[2]}/second.png")
    elif mode == "compare":
        result = inner(read(sys.argv[2]))
        shift, _, _ = phase_cross_correlation(inner(second).astype(float), result.astype(float), upsample_factor=10)
        print(int(np.abs(result - inner(second)).max()), *(f"{s:.1f}" for s in shift))
    elif mode == "redgreen":
        image = read(sys.argv[2])
        print(int(np.abs(inner(image[..., 0]) - inner(second)).max()), int(np.abs(inner(image[..., 1]) - inner(second)).max()))


if __name__ == "__main__":
    main()
