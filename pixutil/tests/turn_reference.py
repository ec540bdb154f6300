"""Reference results for the turning tests, from NumPy and SciPy. Pixels
come on standard input as raw bytes (rows top-down, PS bytes a pixel;
two-byte pixels little-endian); the result goes to standard output as two
lines of integers: its width and height, then its bytes.

  orient W H PS CODE     the re-orientation CODE (0 to 7) by flips,
                         quarter turns and transposes
  rotate W H ANGLE ADJUST FILL
                         colour pixels (PS 3) turned clockwise on the screen
                         by ANGLE hundredths of a degree about the centre,
                         enlarged to the whole outline when ADJUST is 1;
                         bilinear between pixel centres (edges repeated)
                         with scipy.ndimage.map_coordinates, points off the
                         image FILL (0x00BBGGRR)
  shear W H ANGLE HORIZONTAL FILL
                         colour pixels sheared by ANGLE hundredths of a
                         degree: along x when HORIZONTAL is 1 (the image
                         widened by ceil(|tan a| h)), else along y
"""
import math
import sys

import numpy as np


def pixels(width, height, size):
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8)
    return data.reshape((height, width, size))


def emit(image):
    height, width = image.shape[:2]
    print(width, height)
    print(" ".join(str(int(v)) for v in np.ascontiguousarray(image).ravel()))


def orient(width, height, size, code):
    image = pixels(width, height, size)
    turns = {
        0: lambda a: a,
        1: np.fliplr,
        2: np.flipud,
        3: lambda a: a.transpose(1, 0, 2),
        4: lambda a: np.rot90(a, 2).transpose(1, 0, 2),
        5: lambda a: np.rot90(a, -1),
        6: lambda a: np.rot90(a, 2),
        7: lambda a: np.rot90(a, 1),
    }
    emit(turns[code](image))


def whole(extent):
    return int(math.ceil(extent - 1e-6))


def sample(image, xs, ys, fill):
    """The image at the points (pixel (i, j) covering [i, i+1) x [j, j+1)),
    fill outside."""
    from scipy.ndimage import map_coordinates  # only here: the other modes start faster

    height, width = image.shape[:2]
    outside = (xs < 0) | (ys < 0) | (xs > width) | (ys > height)
    out = np.empty(xs.shape + (3,), np.uint8)
    # Stored blue, green, red: the fill's bytes the other way round.
    fill_bgr = [(fill >> 16) & 255, (fill >> 8) & 255, fill & 255]
    for c in range(3):
        values = map_coordinates(image[:, :, c].astype(float), [ys - 0.5, xs - 0.5], order=1, mode="nearest")
        channel = np.clip(np.floor(values + 0.5), 0, 255).astype(np.uint8)
        channel[outside] = fill_bgr[c]
        out[:, :, c] = channel
    return out


def centres(width, height):
    ys, xs = np.mgrid[0:height, 0:width].astype(float)
    return xs + 0.5, ys + 0.5


def rotate(width, height, angle, adjust, fill):
    image = pixels(width, height, 3)
    a = math.radians(angle / 100)
    s, c = math.sin(a), math.cos(a)
    big_w, big_h = width, height
    if adjust:
        big_w = whole(width * abs(c) + height * abs(s))
        big_h = whole(width * abs(s) + height * abs(c))
    X, Y = centres(big_w, big_h)
    xs = c * (X - big_w / 2) + s * (Y - big_h / 2) + width / 2
    ys = -s * (X - big_w / 2) + c * (Y - big_h / 2) + height / 2
    emit(sample(image, xs, ys, fill))


def shear(width, height, angle, horizontal, fill):
    image = pixels(width, height, 3)
    t = math.tan(math.radians(angle / 100))
    if horizontal:
        big_w = width + whole(abs(t) * height)
        X, Y = centres(big_w, height)
        emit(sample(image, X + t * (Y - height / 2) - (big_w - width) / 2, Y, fill))
    else:
        big_h = height + whole(abs(t) * width)
        X, Y = centres(width, big_h)
        emit(sample(image, X, Y - t * (X - width / 2) - (big_h - height) / 2, fill))


MODES = {"orient": orient, "rotate": rotate, "shear": shear}

if __name__ == "__main__":
    MODES[sys.argv[1]](*(int(a, 0) for a in sys.argv[2:]))
