#!/usr/bin/python3
"""The magic wand's particle computed independently with numpy and scipy.

Reads from stdin a header line "kind mode tolerance seed_x seed_y width
height keep_holes mask_inverted has_mask", a line of pixel values (row by
row; RGB pixels as red, green, blue) and, with a mask, a line of mask values
of the same size. kind is grey (one channel, 8 or 16 bits) or rgb; mode is
1 RGB, 2 HSI, 4 hue, 8 intensity (HSI model: intensity the channel mean,
saturation 255 (1 - min / mean), hue on the 768-step colour hexagon).
Prints the particle holding the seed as one line of 0 and 1 per row: the
eight-connected component of scipy.ndimage.label at the seed, its holes
filled unless they are kept."""
import sys

import numpy as np
from scipy import ndimage

HUE_STEPS = 768


def half_up(values):
    return np.floor(values + 0.5).astype(np.int64)


def hsi(rgb):
    r, g, b = (rgb[..., k].astype(np.int64) for k in range(3))
    mx, mn = np.maximum(np.maximum(r, g), b), np.minimum(np.minimum(r, g), b)
    c = mx - mn
    safe = np.where(c == 0, 1, c)
    h = np.where(mx == r, 128.0 * (g - b) / safe,
                 np.where(mx == g, 256.0 + 128.0 * (b - r) / safe, 512.0 + 128.0 * (r - g) / safe))
    hue = np.where(c == 0, 0, half_up(h) % HUE_STEPS)
    total = r + g + b
    sat = np.where(total == 0, 0, half_up(255.0 * (1.0 - 3.0 * mn / np.where(total == 0, 1, total))))
    return hue, sat, half_up(total / 3.0)


def band(centre, half, top=255):
    return int(max(0.0, centre - half)), int(min(float(top), centre + half))


def hsi_inside(rgb, mode, t, sx, sy):
    hue, sat, inten = hsi(rgb)
    h0, s0, i0 = hue[sy, sx], sat[sy, sx], inten[sy, sx]
    d = t * 255 * 0.001
    dh = int(np.floor(t * 359 * 0.001 + 0.5))
    hue_band, sat_band, int_band = (0, HUE_STEPS - 1), (0, 255), (0, 255)
    if mode == 8:
        int_band = band(i0, d)
    elif s0 < 32:
        sat_band, int_band = (0, int(t * 64 * 0.001 + 32)), band(i0, d)
    elif mode == 4:
        hue_band, sat_band = (h0 - dh, h0 + dh), (1, 255)
    else:
        hue_band, int_band, sat_band = (h0 - dh, h0 + dh), band(i0, 3 * d), band(s0, 3 * d)
    low, high = hue_band
    if high - low < HUE_STEPS - 1:
        low, high = low % HUE_STEPS, high % HUE_STEPS
    else:
        low, high = 0, HUE_STEPS - 1
    in_hue = (hue >= low) & (hue <= high) if low <= high else (hue >= low) | (hue <= high)
    return (in_hue & (sat >= sat_band[0]) & (sat <= sat_band[1]) & (inten >= int_band[0]) &
            (inten <= int_band[1]))


def main():
    lines = sys.stdin.read().split("\n")
    kind, mode, t, sx, sy, width, height, keep_holes, inverted, has_mask = lines[0].split()
    mode, t, sx, sy, width, height = (int(v) for v in (mode, t, sx, sy, width, height))
    values = np.array(lines[1].split(), dtype=np.int64)
    if kind == "rgb":
        rgb = values.reshape(height, width, 3)
        if mode == 1:
            seed = rgb[sy, sx]
            inside = np.all((rgb >= np.maximum(seed - t, 0)) & (rgb <= np.minimum(seed + t, 255)), axis=2)
        else:
            inside = hsi_inside(rgb, mode, t, sx, sy)
    else:
        grey = values.reshape(height, width)
        top = 255 if kind == "grey8" else 65535
        low, high = max(0, grey[sy, sx] - t), min(grey[sy, sx] + t, top)
        inside = (grey >= low) & (grey <= high)
    if has_mask == "1":
        mask = np.array(lines[2].split(), dtype=np.int64).reshape(height, width) != 0
        inside &= ~mask if inverted == "1" else mask
    labels, _ = ndimage.label(inside, structure=np.ones((3, 3), dtype=int))
    particle = labels == labels[sy, sx] if inside[sy, sx] else np.zeros_like(inside)
    if keep_holes == "0":
        particle = ndimage.binary_fill_holes(particle)
    for row in particle:
        print("".join("1" if v else "0" for v in row))


if __name__ == "__main__":
    main()
