"""Writes the image-sequence benchmark's frames with the peers, on request.

usage: sequence_peers.py FRAMES COUNT HEIGHT WIDTH FOLDER

FRAMES holds COUNT grey frames of HEIGHT x WIDTH bytes, one after the
other. Each line read from standard input names a file kind: "gif" writes
the frames as an animated GIF with Pillow, "tif" as a multi-page TIFF with
tifffile, appended page by page. For each the seconds of the write alone are
printed on a line of their own; the file is removed afterwards.
"""
import os
import sys
import time

import numpy as np
import tifffile
from PIL import Image


def write_gif(frames, path):
    images = [Image.fromarray(frame, "L") for frame in frames]
    start = time.perf_counter()
    images[0].save(path, save_all=True, append_images=images[1:], loop=0, duration=100)
    return time.perf_counter() - start


def write_tif(frames, path):
    start = time.perf_counter()
    for frame in frames:
        tifffile.imwrite(path, frame, append=True)
    return time.perf_counter() - start


def main():
    frames_file, count, height, width, folder = sys.argv[1:6]
    frames = np.fromfile(frames_file, dtype=np.uint8).reshape(int(count), int(height), int(width))
    writers = {"gif": write_gif, "tif": write_tif}
    for line in sys.stdin:
        kind = line.strip()
        path = os.path.join(folder, "peer." + kind)
        print(repr(writers[kind](frames, path)), flush=True)
        os.remove(path)


main()
