"""Reference results for the image utility library's tests, from NumPy and
SciPy. Pixels come on standard input as raw bytes (rows top-down; colour
pixels blue, green, red; two-byte pixels little-endian); results go to
standard output as lines of integers.

  unique W H            colours (red | green << 8 | blue << 16) with their
                        counts: three lines of "colour:count" items, by
                        ascending colour, by descending count and by
                        ascending count (equal counts by ascending colour)
  rgbgray W H           the grey rules of colour pixels, one line each:
                        red, green, blue, largest, smallest, mean
  luminance W H         trunc(0.3086 red + 0.6094 green + 0.0820 blue)
  wide W H LOW HIGH     two-byte pixels through the range (LOW, HIGH)
  bbox W H PS           the inclusive box of the rows and columns that hold
                        more than one value: left top right bottom, or none
  smooth W H HALF ENV   one-byte mono pixels smoothed by rows, then columns:
                        three passes of the mean envelope of ENV (0 none),
                        then savgol_filter(2 HALF + 1, order 2, "interp"),
                        each line rounded and clamped to 0..255
  blend W H PS WEIGHT   two images of the pixel size one after the other:
                        WEIGHT % of the first and the rest of the second,
                        rounded, as the values of the pixels' bytes or words
  zoom W H PS DW DH I   the image resized to DW x DH, destination pixel
                        (x, y) sampled at ((x + 1/2) W / DW, (y + 1/2) H / DH)
                        with pixel centres at i + 1/2: I 0 the pixel whose
                        square holds it (NumPy indexing), 1 bilinear
                        (map_coordinates, order 1, mode "nearest"), 2 Keys'
                        bicubic (a = -1/2, edges repeated); rounded half up
                        and clamped, as the values of the pixels' bytes or
                        words
"""
import sys

import numpy as np
from scipy.ndimage import map_coordinates, maximum_filter1d, minimum_filter1d
from scipy.signal import savgol_filter


def pixels(width, height, size, dtype=np.uint8):
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=dtype)
    shape = (height, width) if size == 1 else (height, width, size)
    return data.reshape(shape)


def emit(values):
    print(" ".join(str(int(v)) for v in np.asarray(values).ravel()))


def unique(width, height):
    p = pixels(width, height, 3).astype(np.uint32)
    colours = p[..., 2] | p[..., 1] << 8 | p[..., 0] << 16
    values, counts = np.unique(colours, return_counts=True)
    for order in (np.arange(len(values)), np.lexsort((values, -counts.astype(np.int64))),
                  np.lexsort((values, counts))):
        print(" ".join(f"{values[i]}:{counts[i]}" for i in order))


def rgbgray(width, height):
    p = pixels(width, height, 3).astype(np.int32)
    blue, green, red = p[..., 0], p[..., 1], p[..., 2]
    for rule in (red, green, blue, p.max(axis=2), p.min(axis=2), (red + green + blue) // 3):
        emit(rule)


def luminance(width, height):
    p = pixels(width, height, 3).astype(np.int64)
    emit((3086 * p[..., 2] + 6094 * p[..., 1] + 820 * p[..., 0]) // 10000)


def wide(width, height, low, high):
    p = pixels(width, height, 1, np.uint16).astype(np.float64)
    emit(np.trunc((np.clip(p, low, high) - low) * (255.0 / (high - low)) + 0.5))


def bbox(width, height, size):
    p = pixels(width, height, size).reshape(height, width, -1)
    rows = np.nonzero((p != p[:, :1, :]).any(axis=(1, 2)))[0]
    columns = np.nonzero((p != p[:1, :, :]).any(axis=(0, 2)))[0]
    if len(rows) == 0 or len(columns) == 0:
        print("none")
    else:
        emit([columns[0], rows[0], columns[-1], rows[-1]])


def smooth_line(line, half, envelope):
    a = line.astype(np.float64)
    if a.min() == a.max():
        return line
    if envelope:
        size = 2 * (envelope // 2) + 1
        for _ in range(3):
            a = 0.5 * (maximum_filter1d(a, size, mode="nearest") + minimum_filter1d(a, size, mode="nearest"))
    b = savgol_filter(a, 2 * half + 1, 2, mode="interp")
    return np.minimum(np.floor(np.maximum(b, 0.0) + 0.5), 255).astype(np.uint8)


def smooth(width, height, half, envelope):
    p = pixels(width, height, 1).copy()
    p = np.array([smooth_line(row, half, envelope) for row in p])
    p = np.array([smooth_line(column, half, envelope) for column in p.T]).T
    emit(p)


def blend(width, height, size, weight):
    dtype = np.uint16 if size == 2 else np.uint8
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=dtype).astype(np.float64)
    first, second = data[: data.size // 2], data[data.size // 2 :]
    emit(np.rint(weight / 100 * first + (1 - weight / 100) * second))


def keys_weight(t):
    t = np.abs(t)
    near = (1.5 * t - 2.5) * t * t + 1
    far = ((-0.5 * t + 2.5) * t - 4) * t + 2
    return np.where(t < 1, near, np.where(t < 2, far, 0.0))


def keys_along(a, positions, axis):
    """Keys' cubic through the pixel centres of one axis at the positions
    (in pixels, centres at whole numbers), the edge pixels repeated."""
    a = np.moveaxis(a, axis, 0)
    first = np.floor(positions).astype(np.int64)
    out = np.zeros((len(positions),) + a.shape[1:])
    for k in range(-1, 3):
        weight = keys_weight(positions - (first + k)).reshape((-1,) + (1,) * (a.ndim - 1))
        out += weight * a[np.clip(first + k, 0, a.shape[0] - 1)]
    return np.moveaxis(out, 0, axis)


def zoom(width, height, size, dw, dh, interpolation):
    dtype = np.uint16 if size == 2 else np.uint8
    p = np.frombuffer(sys.stdin.buffer.read(), dtype=dtype).reshape(height, width, -1).astype(np.float64)
    xs = (np.arange(dw) + 0.5) * width / dw
    ys = (np.arange(dh) + 0.5) * height / dh
    if interpolation == 0:
        columns = np.minimum(np.floor(xs).astype(np.int64), width - 1)
        rows = np.minimum(np.floor(ys).astype(np.int64), height - 1)
        out = p[rows][:, columns]
    elif interpolation == 1:
        yy, xx = np.meshgrid(ys - 0.5, xs - 0.5, indexing="ij")
        out = np.stack([map_coordinates(p[..., c], [yy, xx], order=1, mode="nearest") for c in range(p.shape[2])],
                       axis=-1)
    else:
        out = keys_along(keys_along(p, ys - 0.5, 0), xs - 0.5, 1)
    emit(np.clip(np.floor(out + 0.5), 0, np.iinfo(dtype).max))


MODES = {"unique": unique, "rgbgray": rgbgray, "luminance": luminance, "wide": wide, "bbox": bbox,
         "smooth": smooth, "blend": blend, "zoom": zoom}

if __name__ == "__main__":
    MODES[sys.argv[1]](*(int(a) for a in sys.argv[2:]))
