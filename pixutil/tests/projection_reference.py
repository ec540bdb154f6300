"""Reference views of stacks for the projection tests, from NumPy. The
stack comes on standard input as N x H x W little-endian pixels of BYTES
bytes; the view goes to standard output as one line of integers, row by row.

  reduce N H W BYTES KIND FIRST COUNT BORDER
                   KIND 1 the rounded mean, 2 the minimum, 4 the maximum
                   along the frames FIRST .. FIRST + COUNT - 1, centred on a
                   canvas BORDER % larger than the frames, 0 around
  zoom N H W BYTES TW TH
                   the maximum along the frames resized to TW x TH bilinearly
                   by pixel centres, edge pixels repeated, rounded half up
  side N H W BYTES the maximum along the columns seen from the side: on a
                   W-wide canvas, frame k in column (W + N) / 2 - 1 - k
"""
import sys

import numpy as np


def stack(frames, height, width, size):
    dtype = "<u1" if size == 1 else "<u2"
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=dtype)
    return data.reshape(frames, height, width).astype(np.float64)


def emit(image):
    print(" ".join(str(int(v)) for v in np.asarray(image).ravel()))


def reduce(volume, kind, first, count, border):
    part = volume[first:first + count]
    view = {1: lambda v: np.floor(v.mean(axis=0) + 0.5), 2: lambda v: v.min(axis=0),
            4: lambda v: v.max(axis=0)}[kind](part)
    height, width = view.shape
    canvas_width = int(np.floor(width * (1 + border / 100) + 0.5))
    canvas_height = int(np.floor(height * (1 + border / 100) + 0.5))
    canvas = np.zeros((canvas_height, canvas_width))
    top, left = (canvas_height - height) // 2, (canvas_width - width) // 2
    canvas[top:top + height, left:left + width] = view
    return canvas


def bilinear(image, target_width, target_height):
    height, width = image.shape
    ys = np.clip((np.arange(target_height) + 0.5) * height / target_height - 0.5, 0, height - 1)
    xs = np.clip((np.arange(target_width) + 0.5) * width / target_width - 0.5, 0, width - 1)
    y0, x0 = np.floor(ys).astype(int), np.floor(xs).astype(int)
    y1, x1 = np.minimum(y0 + 1, height - 1), np.minimum(x0 + 1, width - 1)
    fy, fx = (ys - y0)[:, None], (xs - x0)[None, :]
    top = image[y0][:, x0] * (1 - fx) + image[y0][:, x1] * fx
    bottom = image[y1][:, x0] * (1 - fx) + image[y1][:, x1] * fx
    return np.floor(top * (1 - fy) + bottom * fy + 0.5)


def side(volume):
    frames, height, width = volume.shape
    canvas = np.zeros((height, width))
    along_x = volume.max(axis=2)
    for k in range(frames):
        canvas[:, (width + frames) // 2 - 1 - k] = along_x[k]
    return canvas


def main():
    mode, numbers = sys.argv[1], [float(a) for a in sys.argv[2:]]
    frames, height, width, size = (int(n) for n in numbers[:4])
    volume = stack(frames, height, width, size)
    if mode == "reduce":
        kind, first, count, border = numbers[4:]
        emit(reduce(volume, int(kind), int(first), int(count), border))
    elif mode == "zoom":
        emit(bilinear(volume.max(axis=0), int(numbers[4]), int(numbers[5])))
    else:
        emit(side(volume))


main()
