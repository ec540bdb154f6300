"""The imaging kit's hue, saturation and intensity changes as numpy sees
them: each colour through the engine's HSI model 1 (hue 0 to 767 on the
hexagon, saturation and intensity 0 to 255), one component changed, and
back. Colours are int64 arrays whose last axis is red, green, blue."""
import math

import numpy as np


def round_half_up(v):
    return np.floor(np.asarray(v, dtype=np.float64) + 0.5).astype(np.int64)


def to_hsi(a):
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    largest, smallest = a.max(axis=-1), a.min(axis=-1)
    spread = largest - smallest
    divisor = np.where(spread == 0, 1, spread)
    steps = np.where(r == largest, 128 * (g - b) / divisor,
                     np.where(g == largest, 256 + 128 * (b - r) / divisor, 512 + 128 * (r - g) / divisor))
    hue = np.where(spread == 0, 0, round_half_up(steps) % 768)
    saturation = np.where(spread == 0, 0, round_half_up(255 * spread / np.where(largest == 0, 1, largest)))
    return hue, saturation, largest


# For each sixth of the hexagon: red, green, blue as 0 largest, 1 middle,
# 2 smallest.
ORDER = np.array([[0, 1, 2], [1, 0, 2], [2, 0, 1], [2, 1, 0], [1, 2, 0], [0, 2, 1]])


def from_hsi(hue, saturation, intensity):
    hue = np.asarray(hue) % 768
    largest = np.clip(intensity, 0, 255).astype(np.float64)
    smallest = largest - np.clip(saturation, 0, 255) / 255 * largest
    sixth = hue // 128
    along = (hue % 128) / 128
    t = np.where(sixth % 2 == 0, along, 1 - along)
    values = np.stack([largest, smallest + (largest - smallest) * t, smallest], axis=-1)
    values = np.clip(round_half_up(values), 0, 255)
    return np.take_along_axis(values, ORDER[sixth], axis=-1)


def scaled(v, change):
    return np.clip(round_half_up(v * (1000 + change) / 1000), 0, 255)


def hue(a, angle):
    turn = int(math.fmod(angle, 360))  # the sign of angle, as C's %
    if turn == 0:
        return a
    h, s, i = to_hsi(a)
    return from_hsi(h + math.floor(turn * 768 / 360 + 0.5), s, i)


def saturation(a, change):
    if change == 0:
        return a
    h, s, i = to_hsi(a)
    return from_hsi(h, scaled(s, change), i)


def intensity(a, change):
    if change == 0:
        return a
    h, s, i = to_hsi(a)
    return from_hsi(h, s, scaled(i, change))
