#!/usr/bin/python3
"""A model of spike and overflow removal, written from its description, for
the tests to compare the library against.

Reads a JSON list of cases from its standard input; each
case holds the image ("pixels": rows of pixel values in the engine's
form, "pixelSize" 1, 2 or 3), the region (left, top, right, bottom,
inclusive), the parameters and whether Escape is held. Prints for each
case one line: the result (1 or 0) and then every pixel of the whole
processed image, row by row."""
import json
import math
import sys

import numpy as np

HALF_TURN = 180


def round_half_away(value):
    """The nearest whole number, halves away from zero, without the error
    that adding 0.5 brings."""
    magnitude = abs(value)
    whole = math.floor(magnitude)
    rounded = whole + 1 if magnitude - whole >= 0.5 else whole
    return int(rounded) if value >= 0 else -int(rounded)


def radians(degrees):
    return degrees * 2.0 * math.pi / 360.0


def channels_of(pixels, pixel_size):
    """(height, width, channels) array of the channel values."""
    values = np.array(pixels, dtype=np.int64)
    if pixel_size != 3:
        return values[:, :, None]
    return np.stack([(values >> shift) & 0xFF for shift in (0, 8, 16)], axis=2)


def pixels_of(channels, pixel_size):
    if pixel_size != 3:
        return channels[:, :, 0]
    return channels[:, :, 0] | channels[:, :, 1] << 8 | channels[:, :, 2] << 16


def direction_table(width, step):
    count = 1
    while count * step < HALF_TURN:
        count += 1
    table = []
    for d in range(count):
        angle = radians(d * step)
        step_x, step_y = math.cos(angle), math.sin(angle)
        x = y = 0.0
        last = (0, 0)
        steps = []
        while len(steps) < width:
            x += step_x
            y += step_y
            rounded = (round_half_away(x), round_half_away(y))
            if rounded == last:
                continue
            steps.append(rounded)
            last = rounded
        table.append(steps)
    return table


def side_of_spike(region, channel, centre, depth, x, y, steps, sign, bright):
    height, width = region.shape[:2]
    count = 0
    for dx, dy in steps:
        px, py = x + sign * dx, y + sign * dy
        if not (0 <= px < width and 0 <= py < height):
            return 0
        value = int(region[py, px, channel])
        below = centre - value if bright else value - centre
        if below < 0:
            return 0
        count += 1
        if below >= depth:
            return count
    return 0


def mark_spikes(region, mask, table, depth):
    height, width, channels = region.shape
    for y in range(height):
        for x in range(width):
            for bright in (True, False):
                for channel in range(channels):
                    centre = int(region[y, x, channel])
                    for steps in table:
                        ahead = side_of_spike(region, channel, centre, depth, x, y, steps, 1, bright)
                        if not ahead:
                            continue
                        behind = side_of_spike(region, channel, centre, depth, x, y, steps, -1, bright)
                        if not behind:
                            continue
                        mask[y, x] = True
                        for dx, dy in steps[:ahead]:
                            mask[y + dy, x + dx] = True
                        for dx, dy in steps[:behind]:
                            mask[y - dy, x - dx] = True


def walk(region, mask, x, y, channel, step_x, step_y):
    """(found, value, steps) of the walk to the first unmarked pixel."""
    height, width = mask.shape
    px, py = float(x), float(y)
    last = (x, y)
    steps = 0
    while True:
        px += step_x
        py += step_y
        steps += 1
        rx, ry = round_half_away(px), round_half_away(py)
        if not (0 <= rx < width and 0 <= ry < height):
            return False, 0, steps
        if (rx, ry) == last:
            continue
        last = (rx, ry)
        if mask[ry, rx]:
            continue
        return True, int(region[ry, rx, channel]), steps


def replace_pixel(region, out, mask, x, y, increment):
    for channel in range(region.shape[2]):
        count, mean, fallback = 0, 0.0, 0
        for angle in range(0, HALF_TURN, increment):
            step_x, step_y = math.cos(radians(float(angle))), math.sin(radians(float(angle)))
            ahead = walk(region, mask, x, y, channel, step_x, step_y)
            if ahead[0]:
                fallback = ahead[1]
            behind = walk(region, mask, x, y, channel, -step_x, -step_y)
            if behind[0]:
                fallback = behind[1]
            if not (ahead[0] and behind[0]):
                continue
            steps = float(ahead[2] + behind[2])
            value = ahead[2] / steps * behind[1] + behind[2] / steps * ahead[1]
            count += 1
            mean += (value - mean) / count
        out[y, x, channel] = int(mean + 0.5) if count else fallback


def remove_spikes(case):
    size = case["pixelSize"]
    image = channels_of(case["pixels"], size)
    out = image.copy()
    flags = case["flags"]
    if case.get("escape") or not flags & 6:
        return 0, pixels_of(out, size)
    left, top, right, bottom = case["region"]
    region = image[top:bottom + 1, left:right + 1]
    mask = np.zeros(region.shape[:2], dtype=bool)
    if flags & 4:
        outside = (region < case["lower"]) | (region > case["upper"])
        mask |= outside.any(axis=2)
    if flags & 2:
        step = case["step"]
        if case["width"] == 1 and step <= 45:
            step = 45
        mark_spikes(region, mask, direction_table(case["width"], float(step)), case["depth"])
    replaced = out[top:bottom + 1, left:right + 1]
    for y, x in zip(*np.nonzero(mask)):
        replace_pixel(region, replaced, mask, int(x), int(y), case["angle"])
    return 1, pixels_of(out, size)


def main():
    cases = json.load(sys.stdin)
    for case in cases:
        result, pixels = remove_spikes(case)
        print(result, " ".join(str(int(v)) for v in pixels.ravel()))


if __name__ == "__main__":
    main()
