"""Reference results for the shape tests, from NumPy and SciPy. Images come
on standard input as raw one-byte pixels (rows top-down), one after the
other; results go to standard output as lines of integers.

  particles W H            writes the test's binary image (0 and 255): a
                           rectangle, a ring round a hole, a disc cut by the
                           right edge and a diagonal line, one row a line
  components W H           the 8-connected regions of the binary image and
                           of its complement: two counts
  mask W H INV L T R B     the binary image's mask: 255 inside (0 with
                           INV 1), outside the rectangle L T R B (inclusive;
                           -1 for none) the background value
  rect W H CW CH           the box round the binary image's pixels, then the
                           same cut to a CW x CH image: left top right bottom
  copy W H DX DY           binary, source, destination: the destination with
                           the source's pixels under the shape moved by DX DY
  crop W H BG FG           binary and source: the box round the shape, BG
                           round it, inside it the source (FG -1) or FG;
                           first line width and height
"""
import sys

import numpy as np
from scipy import ndimage


def images(width, height, count):
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8)
    return data.reshape(count, height, width)


def emit(values):
    print(" ".join(str(int(v)) for v in np.asarray(values).ravel()))


def particles(width, height):
    y, x = np.mgrid[0:height, 0:width]
    image = np.zeros((height, width), np.uint8)
    image[3:9, 2:11] = 255
    ring = (x - 22) ** 2 + (y - 9) ** 2
    image[(ring <= 36) & (ring > 6)] = 255
    image[(x - (width - 2)) ** 2 + (y - (height - 7)) ** 2 <= 16] = 255
    for i in range(8):
        image[height - 3 - i, 3 + i] = 255
    for row in image:
        emit(row)


def box(inside):
    rows, cols = np.nonzero(inside)
    return [cols.min(), rows.min(), cols.max(), rows.max()]


def main():
    mode, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    args = [int(a) for a in sys.argv[4:]]
    if mode == "particles":
        particles(width, height)
    elif mode == "components":
        inside = images(width, height, 1)[0] > 0
        eight = np.ones((3, 3), int)
        emit([ndimage.label(inside, eight)[1], ndimage.label(~inside, eight)[1]])
    elif mode == "mask":
        invert, left, top, right, bottom = args
        inside = images(width, height, 1)[0] > 0
        mask = np.where(inside != bool(invert), 255, 0)
        if left >= 0:
            y, x = np.mgrid[0:height, 0:width]
            outside = (x < left) | (x > right) | (y < top) | (y > bottom)
            mask[outside] = 255 if invert else 0
        emit(mask)
    elif mode == "rect":
        clip_width, clip_height = args
        left, top, right, bottom = box(images(width, height, 1)[0] > 0)
        emit([left, top, right, bottom])
        emit([max(left, 0), max(top, 0), min(right, clip_width - 1), min(bottom, clip_height - 1)])
    elif mode == "copy":
        dx, dy = args
        binary, source, destination = images(width, height, 3)
        result = destination.copy()
        rows, cols = np.nonzero(binary)
        keep = (rows + dy >= 0) & (rows + dy < height) & (cols + dx >= 0) & (cols + dx < width)
        result[rows[keep] + dy, cols[keep] + dx] = source[rows[keep], cols[keep]]
        emit(result)
    elif mode == "crop":
        background, foreground = args
        binary, source = images(width, height, 2)
        left, top, right, bottom = box(binary > 0)
        inside = binary[top:bottom + 1, left:right + 1] > 0
        fill = source[top:bottom + 1, left:right + 1] if foreground < 0 else foreground
        emit([right - left + 1, bottom - top + 1])
        emit(np.where(inside, fill, background))


main()
