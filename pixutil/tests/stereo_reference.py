"""Reference stereo images from NumPy. Two one-byte grey images of W x H
come on standard input one after the other; the result goes to standard
output as one line of integers.

  rgb W H FIRST SECOND     the RGB image's bytes (blue, green, red per pixel)
                           with the first image in channel FIRST and the
                           second in SECOND (1 red, 2 green, 3 blue)
  packed W H FIRST SECOND  the packed image's bytes: first // 16 in the high
                           four bits, second // 16 in the low four
  table W H FIRST SECOND   its colour table, 256 red, green, blue triples
"""
import sys

import numpy as np


def inputs(width, height):
    data = np.frombuffer(sys.stdin.buffer.read(), dtype=np.uint8)
    return data[: width * height].reshape(height, width), data[width * height :].reshape(height, width)


def engine_plane(channel):
    return {1: 2, 2: 1}.get(channel, 0)


def rgb(first, second, first_channel, second_channel):
    out = np.zeros(first.shape + (3,), dtype=np.uint8)
    out[..., engine_plane(first_channel)] = first
    out[..., engine_plane(second_channel)] = second
    return out


def packed(first, second, *_):
    return (first // 16) << 4 | second // 16


def table(first, second, first_channel, second_channel):
    i = np.arange(256)
    out = np.zeros((256, 3), dtype=np.int64)
    out[:, first_channel - 1 if first_channel in (1, 2) else 2] = i & 0xF0
    out[:, second_channel - 1 if second_channel in (1, 2) else 2] = (i & 0x0F) * 16
    return out


def main():
    mode, width, height, first_channel, second_channel = sys.argv[1], *map(int, sys.argv[2:6])
    first, second = inputs(width, height)
    result = {"rgb": rgb, "packed": packed, "table": table}[mode](first, second, first_channel, second_channel)
    print(" ".join(str(v) for v in np.asarray(result).ravel()))


if __name__ == "__main__":
    main()
