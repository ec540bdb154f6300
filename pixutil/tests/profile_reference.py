#!/usr/bin/python3
"""Reference profiles for the profile measurement's tests, with NumPy and SciPy.

Input (stdin): "width height", then the grey values row by row, then one
line "x1 y1 x2 y2 count lines width smooth". Output: the count samples,
each the mean of `lines` bilinearly interpolated lines one pixel apart
across the line; then (width above 1) three passes of the mean envelope,
the mean of the running maximum and minimum over [i - width/2, i + width/2]
cut at the ends; then (smooth 1) SciPy's Savitzky-Golay filter over seven
samples, quadratic. Times 1e6 and rounded, one a line.
"""
import sys

import numpy as np
from scipy import ndimage, signal


def main():
    numbers = sys.stdin.read().split()
    width, height = int(numbers[0]), int(numbers[1])
    image = np.array(numbers[2:2 + width * height], dtype=float).reshape(height, width)
    x1, y1, x2, y2, count, lines, envelope, smooth = (float(v) for v in numbers[2 + width * height:])
    count, lines, envelope = int(count), int(lines), int(envelope)
    t = np.linspace(0.0, 1.0, count)
    xs, ys = x1 + t * (x2 - x1), y1 + t * (y2 - y1)
    length = np.hypot(x2 - x1, y2 - y1)
    nx, ny = -(y2 - y1) / length, (x2 - x1) / length
    total = np.zeros(count)
    for k in range(lines):
        shift = k - (lines - 1) / 2.0
        total += ndimage.map_coordinates(image, [ys + shift * ny, xs + shift * nx], order=1, mode="nearest")
    values = total / lines
    if envelope > 1:
        half = envelope // 2
        for _ in range(3):
            windows = [values[max(0, i - half):i + half + 1] for i in range(count)]
            values = np.array([(w.max() + w.min()) / 2.0 for w in windows])
    if smooth:
        values = signal.savgol_filter(values, 7, 2, mode="interp")
    for value in values:
        print(int(round(value * 1e6)))


if __name__ == "__main__":
    main()
