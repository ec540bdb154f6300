"""Times one peer of zylmath's projection benchmark on the benchmark's stack.

usage: projection_peers.py VOLUME FRAMES HEIGHT WIDTH STEP

VOLUME holds FRAMES × HEIGHT × WIDTH bytes. STEP names the view: max_0deg
(numpy's max along the frames), sum_0deg (numpy's mean along the frames,
rounded as the projection does) or max_turn30 (the
volume turned by 30 degrees about its y axis with
scipy.ndimage.affine_transform, trilinear, then numpy's max along the
frames) or max_rotate30 (scipy.ndimage.rotate by 30 degrees in the plane
of frames and columns, order 1, the shape kept, then numpy's max along the
frames). Prints the seconds of one call after an untimed first one.
"""
import sys
import time

import numpy as np
from scipy.ndimage import affine_transform, rotate


def turned_maximum(volume):
    angle = np.radians(30.0)
    # Axes (frame, row, column): the turn about y mixes frames and columns.
    turn = np.array([[np.cos(angle), 0, -np.sin(angle)], [0, 1, 0], [np.sin(angle), 0, np.cos(angle)]])
    centre = (np.array(volume.shape) - 1) / 2.0
    turned = affine_transform(volume, turn, offset=centre - turn @ centre, order=1)
    return turned.max(axis=0)


def rotated_maximum(volume):
    return rotate(volume, 30.0, axes=(0, 2), reshape=False, order=1).max(axis=0)


def summed(volume):
    return np.floor(volume.mean(axis=0) + 0.5).astype(np.uint8)


PEERS = {
    "max_0deg": lambda volume: volume.max(axis=0),
    "sum_0deg": summed,
    "max_turn30": turned_maximum,
    "max_rotate30": rotated_maximum,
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
