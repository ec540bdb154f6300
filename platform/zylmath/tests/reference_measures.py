"""Reference computations for the zylmath interop tests of the regression
line, correlation, nearness maps and point lookups.

usage: reference_measures.py JOBS

JOBS holds two lines a job, as for reference_filters.py: "MODE
PARAMETERS..." and the input numbers. Each PARAMETERS item is a
colon-separated list of numbers; for each the mode prints its result
blocks, one number a line, each block ended by a line "end". A line "job"
ends each job's output.

modes, their parameters and inputs:
  regression  0                INPUT x, y pairs: slope and intercept of
                               numpy.polyfit of degree 1, then those of
                               scipy.stats.linregress
  correlation W:H:X:Y:WW:WH    INPUT two H × W images one after the other:
                               numpy.corrcoef of the WW × WH windows from
                               column X, row Y of both
  nearness    W:H:LIMIT        INPUT x, y pairs: the H × W map where each
                               pixel holds LIMIT less its distance from the
                               nearest point, at least 0, by a plain loop
  lookup      W:H:N            INPUT the map's a, b, tx, c, d, ty (x' = a x
                               + b y + tx, y' = c x + d y + ty), N x, y
                               pairs, then the H × W image: for each point
                               1 when its image lies within the pixel
                               centres, else 0; then the values there by
                               scipy.ndimage.map_coordinates (order 1)
"""
import numpy as np
from scipy.ndimage import map_coordinates
from scipy.stats import linregress

from reference_filters import emit, run


def regression(values, _):
    x, y = values.reshape(-1, 2).T
    slope, intercept = np.polyfit(x, y, 1)
    fit = linregress(x, y)
    emit([slope, intercept], [fit.slope, fit.intercept])


def correlation(values, width, height, x, y, window_width, window_height):
    first, second = values.reshape(2, int(height), int(width))
    rows = slice(int(y), int(y + window_height))
    columns = slice(int(x), int(x + window_width))
    emit([np.corrcoef(first[rows, columns].ravel(), second[rows, columns].ravel())[0, 1]])


def nearness(values, width, height, limit):
    result = np.zeros((int(height), int(width)))
    for px, py in values.reshape(-1, 2):
        for row in range(int(height)):
            for column in range(int(width)):
                result[row, column] = max(result[row, column], limit - np.hypot(column - px, row - py))
    emit(result)


def lookup(values, width, height, count):
    a, b, tx, c, d, ty = values[:6]
    points = values[6:6 + 2 * int(count)].reshape(-1, 2)
    image = values[6 + 2 * int(count):].reshape(int(height), int(width))
    x = a * points[:, 0] + b * points[:, 1] + tx
    y = c * points[:, 0] + d * points[:, 1] + ty
    inside = (x >= 0) & (x <= width - 1) & (y >= 0) & (y <= height - 1)
    emit(inside, map_coordinates(image, [y[inside], x[inside]], order=1))


run({"regression": regression, "correlation": correlation, "nearness": nearness, "lookup": lookup})
