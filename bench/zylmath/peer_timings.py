"""Times the peers of zylmath's benchmark on the benchmark's own data.

usage: peer_timings.py FOLDER REPEATS

FOLDER holds the series as raw little-endian doubles: pow2.bin (2^20
samples) and million.bin (10^6 samples). Prints one line a peer: its name
and the median of REPEATS timed calls in seconds.
"""
import os
import statistics
import sys
import time

import numpy as np
from scipy.ndimage import rank_filter
from scipy.signal import savgol_filter


def median_seconds(call, repeats):
    call()  # the first call pays for caches and plans
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    folder, repeats = sys.argv[1], int(sys.argv[2])
    pow2 = np.fromfile(os.path.join(folder, "pow2.bin"), dtype="<f8")
    million = np.fromfile(os.path.join(folder, "million.bin"), dtype="<f8")
    peers = [
        ("fft_2^20", lambda: np.fft.fft(pow2)),
        ("fft_10^6", lambda: np.fft.fft(million)),
        ("savgol_k5_10^6", lambda: savgol_filter(million, 11, 2, mode="interp")),
        ("rank_w21_10^6", lambda: rank_filter(million, 10, size=21, mode="nearest")),
    ]
    for name, call in peers:
        print(name, repr(median_seconds(call, repeats)), flush=True)


main()
