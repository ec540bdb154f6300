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
  image SHOT X Y W H    "LEFT TOP 1": where the area of a screenshot shows
                        first or second at one screen pixel a pixel
  shown SHOT LEFT TOP   the largest difference of the screenshot's grey
                        picture at LEFT, TOP from second inside the margin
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


def screen(path):
    return np.asarray(Image.open(path).convert("RGB"), np.int64)


def find(shot, x, y, w, h, pictures):
    import cv2

    area = shot[y : y + h, x : x + w].astype(np.float32)
    grey = (area[..., 0] == area[..., 1]) & (area[..., 1] == area[..., 2])
    area = np.where(grey, area[..., 0], -1000.0).astype(np.float32)
    for picture in pictures:
        if area.shape[0] < picture.shape[0] or area.shape[1] < picture.shape[1]:
            continue
        scores = cv2.matchTemplate(area, picture.astype(np.float32), cv2.TM_SQDIFF)
        low, _, where, _ = cv2.minMaxLoc(scores)
        if low == 0:
            return x + where[0], y + where[1]
    return None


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
    elif mode == "image":
        x, y, w, h = map(int, sys.argv[3:7])
        found = find(screen(sys.argv[2]), x, y, w, h, (first, second))
        print(*(found + (1,)) if found else "")
    elif mode == "shown":
        left, top = map(int, sys.argv[3:5])
        shown = screen(sys.argv[2])[top : top + second.shape[0], left : left + second.shape[1], 1]
        print(int(np.abs(inner(shown) - inner(second)).max()))
    elif mode == "redgreen":
        image = read(sys.argv[2])
        print(int(np.abs(inner(image[..., 0]) - inner(second)).max()), int(np.abs(inner(image[..., 1]) - inner(second)).max()))


if __name__ == "__main__":
    main()
