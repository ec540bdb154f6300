"""Random cases of the measurement geometry with their results from NumPy
and scikit-image, for pixutil/tests/geometry_test.cpp.

usage: geometry_reference.py SEED COUNT

Prints COUNT cases of each kind, one a line: the kind's name, then its
input numbers, then its expected results (x, y pairs for points):
  intersect  a0 a1 b0 b1 | crossing, ta, tb, smallest angle in degrees from
             a ray to an end of a to a ray to an end of b
  turn       vertex p1 p2 | degrees from the ray to p1 to the ray to p2,
             in [0, 360) and in (-180, 180]
  angle      a0 a1 b0 b1 (the segments meet at an end of each or beyond)
             | vertex, ta, tb, angle from the arm along a to the arm along b
  circle     p0 p1 p2 | circumcentre, radius
  rect       p0 .. p4 (p0, p1 on the first side, p2 to p4 on the next
             three) | corners c0 .. c3, centre, length, width, area,
             perimeter, orientation of the longer side in (-90, 90]
  polar      origin p | reference point, radius, dx, dy, angle
  polygon    n, n points | path length, enclosed area
  ellipse    SX SY, six points | centre, semi-major and semi-minor axis,
             direction of the major axis in [0, pi) (points scaled by SX,
             SY; the last cases add noise to the points)
  matrix     KIND, input numbers of the construction (x, y, z a point, see
             `constructions`) | M, Minv (16 numbers each, row by row)
"""
import sys

import numpy as np
from skimage.measure import EllipseModel


def degrees(v):
    return np.degrees(np.arctan2(v[1], v[0])) % 360.0


def turn(u, w):
    """Degrees in [0, 360) from the direction u to the direction w."""
    return (degrees(w) - degrees(u)) % 360.0


def flat(items):
    return np.concatenate([np.ravel(np.asarray(item, dtype=float)) for item in items])


def emit(kind, inputs, results):
    numbers = np.concatenate([flat(inputs), flat(results)])
    print(kind, " ".join(repr(float(v)) for v in numbers))


def crossing(a0, a1, b0, b1):
    s, t = np.linalg.solve(np.column_stack([a1 - a0, b0 - b1]), b0 - a0)
    return a0 + s * (a1 - a0), s, t


def intersect_case(rng):
    a0, a1, b0, b1 = rng.uniform(-50, 50, (4, 2))
    x, s, t = crossing(a0, a1, b0, b1)
    angle = min(turn(e - x, f - x) for e in (a0, a1) for f in (b0, b1))
    emit("intersect", [a0, a1, b0, b1], [x, s, t, angle])


def turn_case(rng):
    vertex, p1, p2 = rng.uniform(-50, 50, (3, 2))
    full = turn(p1 - vertex, p2 - vertex)
    emit("turn", [vertex, p1, p2], [full, full - 360 if full > 180 else full])


def angle_case(rng):
    vertex = rng.uniform(-50, 50, 2)
    u, w = rng.uniform(-1, 1, (2, 2))
    # Each segment starts at, or ends at, or lies wholly on one side of the
    # vertex; the arm runs to the end farther away.
    def segment(direction):
        near, far = sorted(rng.uniform(0, 30, 2))
        near = near if rng.random() < 0.5 else 0.0
        ends = [vertex + near * direction, vertex + (near + 5 + far) * direction]
        return ends if rng.random() < 0.5 else ends[::-1]
    a, b = segment(u), segment(w)
    _, s, t = crossing(*a, *b)
    emit("angle", [a, b], [vertex, s, t, turn(u, w)])


def circle_case(rng):
    centre = rng.uniform(-100, 100, 2)
    radius = rng.uniform(1, 80)
    phis = rng.uniform(0, 2 * np.pi, 3)
    points = centre + radius * np.column_stack([np.cos(phis), np.sin(phis)])
    # The circumcentre, solved anew: equal distances to the three points.
    p0, p1, p2 = points
    m = 2 * np.array([p1 - p0, p2 - p0])
    c = np.linalg.solve(m, [p1 @ p1 - p0 @ p0, p2 @ p2 - p0 @ p0])
    emit("circle", points, [c, np.linalg.norm(points[0] - c)])


def rect_case(rng):
    c0 = rng.uniform(-100, 100, 2)
    phi = rng.uniform(0, 2 * np.pi)
    e = np.array([np.cos(phi), np.sin(phi)])
    n = np.array([-e[1], e[0]]) * rng.choice([-1, 1])
    l1, l2 = rng.uniform(2, 60, 2)
    c1, c3 = c0 + l1 * n, c0 + l2 * e
    c2 = c1 + l2 * e
    on = lambda start, direction, length: start + rng.uniform(0.1, 0.9) * length * direction
    p0 = c0 + rng.uniform(-20, 80) * e
    p1 = p0 + rng.choice([-1, 1]) * rng.uniform(1, 30) * e
    points = [p0, p1, on(c0, n, l1), on(c1, e, l2), on(c3, n, l1)]
    longer = c1 - c0 if l1 > l2 else c3 - c0
    orientation = degrees(longer) % 180.0
    orientation = orientation - 180 if orientation > 90 else orientation
    emit("rect", points, [c0, c1, c2, c3, (c0 + c2) / 2, max(l1, l2), min(l1, l2), l1 * l2, 2 * (l1 + l2),
                          orientation])


def polar_case(rng):
    origin, p = rng.uniform(-100, 100, (2, 2))
    d = p - origin
    r = np.hypot(*d)
    emit("polar", [origin, p], [origin + [r, 0], r, d, degrees(d)])


def polygon_case(rng):
    n = int(rng.integers(2, 12))
    points = rng.uniform(-100, 100, (n, 2))
    x, y = points[:, 0], points[:, 1]
    area = 0.5 * abs(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1)))
    length = np.linalg.norm(np.diff(points, axis=0), axis=1).sum()
    emit("polygon", [n, points], [length, area])


def ellipse_case(rng, noise):
    sx, sy = rng.choice([1.0, 1.0, 0.5, 2.5]), rng.choice([1.0, 0.25, 3.0])
    a, b = np.sort(rng.uniform(5, 60, 2))[::-1] * [1.0, 0.8]
    centre = rng.uniform(-100, 100, 2)
    phi = rng.uniform(0, np.pi)
    ts = np.sort(rng.uniform(0, 2 * np.pi, 6)) if noise else np.arange(6) * np.pi / 3 + rng.uniform(0, 1)
    local = np.column_stack([a * np.cos(ts), b * np.sin(ts)])
    rotation = np.array([[np.cos(phi), -np.sin(phi)], [np.sin(phi), np.cos(phi)]])
    scaled = centre + local @ rotation.T + rng.normal(0, noise, (6, 2))
    pixels = scaled / [sx, sy]
    model = EllipseModel()
    mean = scaled.mean(axis=0)
    if not model.estimate(scaled - mean):
        return
    x, y, w, h, theta = model.params
    if w < h:
        w, h, theta = h, w, theta + np.pi / 2
    emit("ellipse", [sx, sy, pixels], [x + mean[0], y + mean[1], w, h, np.mod(theta, np.pi)])


def system(origin, direction):
    """The pair (M, M^-1) whose origin is `origin` and whose x axis points
    along `direction`, y staying in the x-y plane."""
    x = direction / np.linalg.norm(direction)
    y = np.array([-x[1], x[0], 0.0])
    y = y / np.linalg.norm(y) if np.linalg.norm(y) > 1e-12 else np.array([0.0, 1.0, 0.0])
    m = np.eye(4)
    m[:3, 0], m[:3, 1], m[:3, 2], m[:3, 3] = x, y, np.cross(x, y), origin
    return m, np.linalg.inv(m)


def constructions(rng):
    p0, p1, q = rng.uniform(-100, 100, (3, 3))
    plane = lambda p: np.array([p[0], p[1], 0.0])
    a0, a1, b0, b1 = (plane(p) for p in rng.uniform(-100, 100, (4, 3)))
    s, _, _ = crossing(a0[:2], a1[:2], b0[:2], b1[:2])
    d = p1 - p0
    foot = p0 + ((q - p0) @ d) / (d @ d) * d
    return [
        (1, [p0, p1, 1], system((p0 + p1) / 2, d)),  # segment, origin at its middle
        (2, [p0, p1, 0], system(p0, d)),  # segment, origin at its start
        (3, [p0], system(p0, np.array([1.0, 0.0, 0.0]))),  # parallel shift
        (4, [p0, p1, q], system(foot, d)),  # perpendicular
        (5, [p0, p1, q], system(q, d)),  # parallel line
        (6, [a0, a1, b0, b1], system(np.append(s, 0.0), a1 - a0)),  # intersection
        (7, [q], system(np.zeros(3), q)),  # rotation
        (1, [plane(p0), plane(p1), 1], system((plane(p0) + plane(p1)) / 2, plane(d))),  # in the plane
    ]


def main():
    rng = np.random.default_rng(int(sys.argv[1]))
    count = int(sys.argv[2])
    for _ in range(count):
        intersect_case(rng)
        turn_case(rng)
        angle_case(rng)
        circle_case(rng)
        rect_case(rng)
        polar_case(rng)
        polygon_case(rng)
        ellipse_case(rng, 0.0)
        ellipse_case(rng, 0.3)
        for kind, inputs, (m, inverse) in constructions(rng):
            emit("matrix", [kind, flat(inputs)], [m, inverse])


main()
