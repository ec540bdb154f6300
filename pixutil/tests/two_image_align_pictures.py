#!/usr/bin/python3
"""Pictures of the two-image alignment's tests.

    two_image_align_pictures.py DIR DX DY
    two_image_align_pictures.py write DIR          (DX 6, DY 4)
        texture.png: 128 x 96 smoothed noise (scipy), 8-bit grey
        shifted.png: the same moved DX pixels right and DY down (numpy.roll)
        small.png:   a 64 x 96 cut of it (another size)
    two_image_align_pictures.py find DIR NAME SHOT X Y W H
        where the screenshot's area shows picture DIR/NAME.png at full size:
        the screen point of its pixel 0, 0 ("X Y"), or "none"
    two_image_align_pictures.py compare DIR SAVED
        pixels of SAVED that differ from shifted.png away from the edges the
        shift fills
"""
import os
import sys

import cv2
import numpy as np
from PIL import Image
from scipy import ndimage

SHIFT = (6, 4)


def write(folder, dx, dy):
    rng = np.random.default_rng(44)
    noise = ndimage.gaussian_filter(rng.random((96, 128)), 2.0)
    grey = np.round(255 * (noise - noise.min()) / (noise.max() - noise.min())).astype(np.uint8)
    Image.fromarray(grey).save(os.path.join(folder, "texture.png"))
    Image.fromarray(np.roll(grey, (dy, dx), axis=(0, 1))).save(os.path.join(folder, "shifted.png"))
    Image.fromarray(grey[:, :64]).save(os.path.join(folder, "small.png"))


def find(folder, name, shot, x, y, w, h):
    picture = np.asarray(Image.open(os.path.join(folder, name + ".png")).convert("L"))
    screen = np.asarray(Image.open(shot).convert("L"))[y:y + h, x:x + w]
    # The middle of the picture: its edges may lie under a view's border.
    patch = picture[16:80, 16:112]
    scores = cv2.matchTemplate(screen, patch, cv2.TM_SQDIFF)
    low, _, (left, top), _ = cv2.minMaxLoc(scores)
    # Shown through the view's grey table: a level may be one off.
    print("none" if low > patch.size else f"{x + left - 16} {y + top - 16}")


def compare(folder, saved):
    dx, dy = SHIFT
    expected = np.asarray(Image.open(os.path.join(folder, "shifted.png")).convert("L")).astype(int)
    got = np.asarray(Image.open(saved).convert("L")).astype(int)
    if got.shape != expected.shape:
        print("size", got.shape)
        return
    print(int((got[dy + 2:-2, dx + 2:-2] != expected[dy + 2:-2, dx + 2:-2]).sum()))


def main(args):
    if args[0] == "write":
        write(args[1], *SHIFT)
    elif args[0] == "find":
        find(args[1], args[2], args[3], *(int(v) for v in args[4:8]))
    elif args[0] == "compare":
        compare(args[1], args[2])
    else:
        write(args[0], int(args[1]), int(args[2]))


if __name__ == "__main__":
    main(sys.argv[1:])
