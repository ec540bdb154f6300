"""Reference computations for the zylmath interop tests.

usage: reference_filters.py JOBS

JOBS holds two lines a job: "MODE PARAMETERS..." and the input series, its
numbers separated by blanks. Each PARAMETERS item is a colon-separated list
of numbers; for each the mode prints its result blocks, one number a line,
each block ended by a line "end". A line "job" ends each job's output.

modes and their parameters:
  savgol     HALF_WIDTH:DERIVATIVE[:QUARTIC]  scipy.signal.savgol_filter
  envelope   PASSES:WIDTH                     mean of running max and min
  bspline    K:COUNT                          scipy.interpolate.make_lsq_spline
  mean       WIDTH                            running mean cut at the ends
  rank       WIDTH:RANK                       scipy.ndimage.rank_filter
  fftsmooth  KIND                             raised-cosine low-pass
  fft        0                                numpy.fft.fft: re, im, then the
                                              five mappings after fftshift
  trapz      FROM:TO:STEP                     numpy.trapz
  linear     A:B                              a * v + b
  edge       LOWER:UPPER:X0:STEP:MODE         numpy.polyfit: [A, B], then
                                              values - model
  lowloss    PEAK:FWHM:T:WIDTH                a low-loss spectrum by the
                                              Poisson model (INPUT holds the
                                              single scattering distribution
                                              S): the spectrum, its first
                                              minimum behind the peak, and
                                              S reconvolved
"""
import sys

import numpy as np
from scipy.interpolate import make_lsq_spline
from scipy.ndimage import rank_filter
from scipy.signal import savgol_filter


def emit(*blocks):
    for block in blocks:
        print("\n".join(repr(float(v)) for v in np.ravel(block)))
        print("end")


def savgol(values, half, derivative, quartic=0):
    half = min(int(half), (len(values) - 1) // 2)
    order = 4 if quartic and half >= 2 else 2
    emit(savgol_filter(values, 2 * half + 1, order, deriv=int(derivative), mode="interp"))


def envelope(values, passes, width):
    """Mean of the running maximum and minimum over [i - h, i + h], h = width // 2."""
    half = int(width) // 2
    n = len(values)
    if half > 0:
        for _ in range(int(passes)):
            upper = np.array([values[max(0, i - half):i + half + 1].max() for i in range(n)])
            lower = np.array([values[max(0, i - half):i + half + 1].min() for i in range(n)])
            values = 0.5 * (upper + lower)
    emit(values)


def bspline(values, k, count):
    n = len(values)
    x = np.arange(n, dtype=float)
    degree = min(3, n - 1)
    inner = [j * k for j in range(1, n) if j * k < n - 1][: n - degree - 1]
    knots = np.r_[[0.0] * (degree + 1), inner, [n - 1.0] * (degree + 1)]
    spline = make_lsq_spline(x, values, knots, k=degree)
    emit(spline(np.linspace(0, n - 1, int(count))))


def mean(values, width):
    width = int(width)
    n = len(values)
    emit([values[max(0, i - width // 2):max(0, i - width // 2 + width)].mean() for i in range(n)])


def rank(values, width, r):
    emit(rank_filter(values, int(r) - 1, size=int(width), mode="nearest"))


def fftsmooth(values, kind):
    n = len(values)
    padded = 1 << (n - 1).bit_length()
    series = np.r_[values, np.full(padded - n, values[-1])]
    f = np.arange(padded // 2 + 1, dtype=float)
    cutoff = (padded // 2) / 2.0 ** int(kind)
    knee = cutoff / 2
    weight = np.where(f <= knee, 1.0, 0.0)
    taper = (f > knee) & (f < cutoff)
    weight[taper] = 0.5 * (1 + np.cos(np.pi * (f[taper] - knee) / knee))
    emit(np.fft.irfft(np.fft.rfft(series) * weight, padded)[:n])


def fft(values, _):
    x = np.fft.fft(values)
    s = np.fft.fftshift(x)
    emit(x.real, x.imag, np.abs(s), np.abs(s) ** 2, s.real, s.imag, np.angle(s))


def trapz(values, first, last, step):
    first, last = int(first), int(last)
    if first <= last:
        emit([np.trapz(values[first:last + 1], dx=step)])
    else:
        emit([-np.trapz(values[last:first + 1], dx=step)])


def linear(values, a, b):
    emit(a * values + b)


def edge(values, lower, upper, x0, step, mode):
    x = x0 + step * np.arange(len(values))
    window = slice(int(lower), int(upper) + 1)
    if mode == 3:
        slope, intercept = np.polyfit(x[window], values[window], 1)
        emit([slope, intercept], values - (slope * x + intercept))
    elif mode == 2:
        slope, intercept = np.polyfit(np.log(x[window]), np.log(values[window]), 1)
        a = np.exp(intercept)
        emit([a, slope], values - a * x ** slope)
    else:
        slope, intercept = np.polyfit(x[window], np.log(values[window]), 1)
        a = np.exp(intercept)
        emit([a, slope], values - a * np.exp(slope * x))


def fwhm(z, peak):
    """Width at half of z[peak], linearly interpolated on both sides."""
    half = z[peak] / 2
    right = peak + np.argmax(z[peak:] <= half)
    left = peak - np.argmax(z[peak::-1] <= half)
    right_x = right - 1 + (z[right - 1] - half) / (z[right - 1] - z[right])
    left_x = left + 1 - (z[left + 1] - half) / (z[left + 1] - z[left])
    return right_x - left_x


def lowloss(single, peak, width, t, reconvolution):
    """J = Z (x) exp(S / I0) in the Fourier domain, with Z a Gaussian of area
    I0 = 1000 at `peak` with the given FWHM and S scaled to area t * I0."""
    n = len(single)
    peak = int(peak)
    channel = np.arange(n, dtype=float)
    sigma = width / (2 * np.sqrt(2 * np.log(2)))
    zero_loss = np.exp(-0.5 * ((channel - peak) / sigma) ** 2)
    zero_loss *= 1000.0 / zero_loss.sum()
    scattering = single * (t * 1000.0 / single.sum())
    spectrum = np.fft.ifft(np.fft.fft(zero_loss) * np.exp(np.fft.fft(scattering) / 1000.0)).real
    # The deconvolution's zero-loss part: the spectrum up to its first
    # minimum behind the peak.
    minimum = peak
    while minimum + 1 < n and spectrum[minimum + 1] <= spectrum[minimum]:
        minimum += 1
    z = np.where(channel <= minimum, spectrum, 0.0)
    g_sigma = reconvolution * fwhm(z, peak) / (2 * np.sqrt(2 * np.log(2)))
    frequency = np.fft.fftfreq(n)
    g = np.exp(-2 * np.pi ** 2 * g_sigma ** 2 * frequency ** 2)
    emit(spectrum, [minimum], np.fft.ifft(np.fft.fft(scattering) * g).real)


MODES = {
    "savgol": savgol, "envelope": envelope, "bspline": bspline, "mean": mean, "rank": rank,
    "fftsmooth": fftsmooth, "fft": fft, "trapz": trapz, "linear": linear, "edge": edge,
    "lowloss": lowloss,
}


def run(modes):
    """Runs the jobs of the file named on the command line with the modes given."""
    with open(sys.argv[1]) as jobs:
        lines = jobs.read().splitlines()
    for header, numbers in zip(lines[0::2], lines[1::2]):
        mode, *parameters = header.split()
        values = np.array([float(v) for v in numbers.split()])
        for item in parameters:
            modes[mode](values, *(float(part) for part in item.split(":")))
        print("job")


if __name__ == "__main__":
    run(MODES)
