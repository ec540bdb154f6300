"""Reference filters for the zylmath interop tests.

usage: reference_filters.py savgol   INPUT HALF_WIDTH:DERIVATIVE...
       reference_filters.py envelope INPUT PASSES:WIDTH...

INPUT holds one number a line; each result is printed one number a line,
results separated by a line "end".
"""
import sys

import numpy as np
from scipy.signal import savgol_filter


def mean_envelope(values, passes, width):
    """Mean of the running maximum and minimum over [i - h, i + h], h = width // 2."""
    half = width // 2
    values = np.array(values, dtype=float)
    if half == 0:
        return values
    n = len(values)
    for _ in range(passes):
        upper = np.array([values[max(0, i - half):i + half + 1].max() for i in range(n)])
        lower = np.array([values[max(0, i - half):i + half + 1].min() for i in range(n)])
        values = 0.5 * (upper + lower)
    return values


def main():
    mode, path = sys.argv[1], sys.argv[2]
    values = np.loadtxt(path, dtype=float)
    for spec in sys.argv[3:]:
        a, b = (int(part) for part in spec.split(":"))
        if mode == "savgol":
            result = savgol_filter(values, 2 * a + 1, 2, deriv=b, delta=1.0, mode="interp")
        else:
            result = mean_envelope(values, a, b)
        print("\n".join(repr(float(v)) for v in result))
        print("end")


main()
