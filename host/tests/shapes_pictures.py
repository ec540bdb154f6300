#!/usr/bin/python3
"""Pictures for the shape commands' script and desktop tests.

  write FOLDER            writes blobs.png: 8-bit grey, 64 x 48, grey 30
                          with a disc of grey 220 (centre 46, 30, radius 8)
  mask PICTURE SHAPES...  the pixels of the binary PICTURE (0 and 255) that
                          differ from the mask of the SHAPES: "rect:L,T,R,B"
                          (inclusive) or "disc" (the disc of blobs.png)
  values PICTURE          width, height, then the counts of grey 30, of
                          grey 0 and of other pixels of a grey picture
  image PICTURE X Y W H   where the area of a screenshot shows blobs.png:
                          the left and top of its pixel 0, 0 and its zoom,
                          found by its disc
  icon PICTURE X Y W H STRIP INDEX
                          the centre of the tool image INDEX of the 20 x 20
                          images of STRIP where the area of a screenshot
                          shows it (its black pixels black there)
"""
import sys

import numpy as np
from PIL import Image


def disc():
    y, x = np.mgrid[0:48, 0:64]
    return (x - 46) ** 2 + (y - 30) ** 2 <= 64


def main():
    if sys.argv[1] == "write":
        image = np.where(disc(), 220, 30).astype(np.uint8)
        Image.fromarray(image).save(sys.argv[2] + "/blobs.png")
        return
    if sys.argv[1] == "values":
        picture = np.asarray(Image.open(sys.argv[2]).convert("L"))
        thirty, black = int((picture == 30).sum()), int((picture == 0).sum())
        print(picture.shape[1], picture.shape[0], thirty, black, picture.size - thirty - black)
        return
    if sys.argv[1] in ("image", "icon"):
        x, y, w, h = (int(v) for v in sys.argv[3:7])
        area = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)[y:y + h, x:x + w]
        if sys.argv[1] == "image":
            from scipy import ndimage
            # The disc: the largest patch of grey 220 (the image list's
            # thumbnail shows a small one), 17 pixels across from x 38, y 22.
            labels, count = ndimage.label((area == 220).all(axis=2))
            if count == 0:
                print("none")
                return
            largest = 1 + int(np.argmax(ndimage.sum(np.ones(labels.shape), labels, range(1, count + 1))))
            rows, cols = np.nonzero(labels == largest)
            scale = (cols.max() - cols.min() + 1) / 17
            print(x + cols.min() - 38 * scale, y + rows.min() - 22 * scale, scale)
            return
        index = int(sys.argv[8])
        strip = np.asarray(Image.open(sys.argv[7]).convert("RGB")).astype(int)
        black = (strip[:, 20 * index:20 * index + 20].sum(axis=2) == 0)
        dark = area.sum(axis=2) == 0
        for top in range(h - 20):
            for left in range(w - 20):
                if dark[top:top + 20, left:left + 20][black].all():
                    print(x + left + 10, y + top + 10)
                    return
        print("none")
        return
    picture = np.asarray(Image.open(sys.argv[2]).convert("L"))
    wanted = np.zeros(picture.shape, bool)
    for shape in sys.argv[3:]:
        if shape == "disc":
            wanted |= disc()
        else:
            left, top, right, bottom = (int(v) for v in shape.split(":")[1].split(","))
            wanted[top:bottom + 1, left:right + 1] = True
    print(int(((picture > 127) != wanted).sum()))


main()
