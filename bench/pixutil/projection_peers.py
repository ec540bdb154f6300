"""Times one peer of the stack projection benchmark on the benchmark's stack.

usage: projection_peers.py VOLUME FRAMES HEIGHT WIDTH STEP

VOLUME holds FRAMES x HEIGHT x WIDTH bytes. STEP names the view: max
(numpy's max along the frames), mean (numpy's mean along the frames,
rounded to bytes) or max_turn30 (scipy.ndimage.rotate by 30 degrees in
the plane of frames and columns, order 1, the shape kept, then numpy's max
along the frames). Prints the seconds of one call after an untimed first
one.
"""
import sys
import time

import numpy as np
from scipy.ndimage import rotate


def mean(volume):
    return np.floor(volume.mean(axis=0) + 0.5).astype(np.uint8)


def turned_maximum(volume):
    return rotate(volume, 30.0, axes=(0, 2), reshape=False, order=1).max(axis=0)


PEERS = {
    "max": lambda volume: volume.max(axis=0),
    "mean": mean,
    "max_turn30": turned_maximum,
}


def main():
    path, frames, height, width, step = sys.argv[1:6]
    volume = np.fromfile(path, dtype=np.uint8).reshape(int(frames), int(height), int(width))
    peer = PEERS[step]
    peer(volume)
    start = time.perf_counter()
    peer(volume)
    print(repr(time.perf_counter() - start))


main()
