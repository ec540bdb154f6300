#!/usr/bin/python3
"""Row values of the geometric measurement kinds, computed with NumPy.

Reads one case a line: kind, closed (0/1), counter-clockwise (0/1), then the
points as x y pairs. Prints the row values of each case on one line.
"""
import sys

import numpy as np


def ccw_angle(u, w):
    """Degrees from direction u to direction w, from +x towards +y, [0, 360)."""
    a = np.degrees(np.arctan2(w[1], w[0]) - np.arctan2(u[1], u[0]))
    return float(np.mod(a, 360.0))


def intersection(a0, a1, b0, b1):
    m = np.column_stack([a1 - a0, b0 - b1])
    t = np.linalg.solve(m, b0 - a0)
    return a0 + t[0] * (a1 - a0), t


def circumcircle(p):
    m = 2.0 * np.array([p[1] - p[0], p[2] - p[0]])
    rhs = np.array([p[1] @ p[1] - p[0] @ p[0], p[2] @ p[2] - p[0] @ p[0]])
    c = np.linalg.solve(m, rhs)
    return c, float(np.linalg.norm(p[0] - c))


def rectangle(p):
    u = (p[1] - p[0]) / np.linalg.norm(p[1] - p[0])
    n = np.array([-u[1], u[0]])
    along = [(p[2] - p[0]) @ u, (p[4] - p[0]) @ u]
    across = [0.0, (p[3] - p[0]) @ n]
    centre = p[0] + u * sum(along) / 2 + n * sum(across) / 2
    side_u = abs(along[1] - along[0])
    side_n = abs(across[1])
    longer = u if side_u >= side_n else n
    orientation = np.degrees(np.arctan2(longer[1], longer[0]))
    if orientation > 90.0:
        orientation -= 180.0
    elif orientation <= -90.0:
        orientation += 180.0
    length, width = max(side_u, side_n), min(side_u, side_n)
    return [centre[0], centre[1], length, width, length * width, 2 * (length + width), orientation]


def values(kind, closed, ccw, p):
    if kind == 1:
        return [p[0][0], p[0][1]]
    if kind in (2, 256):
        c = (p[0] + p[1]) / 2
        if kind == 2:
            return list(c)
        return [float(np.linalg.norm(p[1] - p[0])), c[0], c[1]]
    if kind == 4:
        c, r = circumcircle(p)
        return [c[0], c[1], r, 2 * r, r * 6.28318530717958, r * r * 3.14159265358979]
    if kind == 16:
        s, _ = intersection(*p)
        angle = min(ccw_angle(e - s, f - s) for e in p[:2] for f in p[2:])
        return [s[0], s[1], angle]
    if kind == 128:
        s, t = intersection(*p)
        u = (p[1] if t[0] < 1e-7 else p[0]) - s
        w = (p[3] if t[1] < 1e-7 else p[2]) - s
        angle = ccw_angle(u, w)
        if ccw and angle > 0:
            angle = 360.0 - angle
        return [angle]
    if kind == 64:
        d = p[1] - p[0]
        return [float(np.hypot(*d)), d[0], d[1], ccw_angle(np.array([1.0, 0.0]), d)]
    if kind == 32:
        return rectangle(p)
    if kind == 512:
        x, y = p[:, 0], p[:, 1]
        area = 0.5 * abs(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1)))
        length = float(np.sum(np.linalg.norm(np.diff(p, axis=0), axis=1)))
        return [length, area if closed else 0.0]
    raise ValueError(kind)


for line in sys.stdin:
    items = line.split()
    if not items:
        continue
    kind, closed, ccw = int(items[0]), int(items[1]), int(items[2])
    points = np.array([float(v) for v in items[3:]]).reshape(-1, 2)
    print(" ".join(repr(float(v)) for v in values(kind, closed, ccw, points)))
