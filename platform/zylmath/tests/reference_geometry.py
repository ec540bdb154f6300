"""Reference computations for the zylmath interop tests of matrices,
geometry, fits and image arrays.

usage: reference_geometry.py JOBS

JOBS holds two lines a job, as for reference_filters.py: "MODE
PARAMETERS..." and the input numbers. Each PARAMETERS item is a
colon-separated list of numbers; for each the mode prints its result
blocks, one number a line, each block ended by a line "end". A line "job"
ends each job's output.

modes, their parameters and inputs:
  matrix     CODE:ARGS...      INPUT the 16 numbers of a start matrix; each
                               item applies one step after the earlier ones
                               and prints the matrix: 1:x:y:z translation,
                               2:angle:degrees:axis rotation (SciPy's
                               Rotation), 3:x:y:z scaling, 4:sx:sy:degrees
                               shear, 5:direction:degrees:factor stretch
  invert     0                 numpy.linalg.inv of the 16 INPUT numbers
  intersect  0                 INPUT a0, a1, b0, b1 (x, y each): the
                               crossing (x, y) and both line parameters
  arrow      HALF:DEGREES:LENGTH
                               INPUT from and tip (x, y each): the two back
                               corners of an arrow head, each LENGTH from the
                               tip on the ray towards from turned by +HALF
                               and then by -HALF (math's atan2, cos, sin)
  circle     0                 skimage's CircleModel on INPUT x, y pairs
  ellipse    SX:SY             skimage's EllipseModel on the pairs scaled
                               by SX, SY: centre, semi-major and semi-minor
                               axis, direction of the major axis in [0, pi)
                               (both fits run on the points moved to their
                               mean, which changes no fit but keeps the
                               model's sums well conditioned)
  affine2d   W:H:TW:TH         INPUT the map's a, b, tx, c, d, ty (source to
                               target: x' = a x + b y + tx, y' = c x + d y +
                               ty), then the H × W source: the TH × TW target
                               by scipy.ndimage.affine_transform (order 1,
                               edges repeated), then 1 where the target
                               pixel's centre maps into the source, else 0
  resize3d   W:H:N:TW:TH:TN    INPUT the N × H × W volume: its resize with
                               pixel centres kept in place (order 1)
  project    N:H:W:KIND:VIEW:FULL
                               INPUT the N × H × W volume: its mean (1,
                               rounded; FULL unused),
                               minimum (2) or maximum (4) along the frames
                               (VIEW 0) or along the columns (VIEW 90, the
                               view turned a quarter about y: canvas column
                               c shows frame N - 1 - c, row r row r)
  range      H:W:C             INPUT the H × W × C image: each channel's
                               minimum, then each channel's maximum
  oblique    N:H:W:KIND:CW:CH:PX:PY:VX:VY:VZ:EYE:THRESHOLD:FULL
                               INPUT the 16 numbers of the viewing matrix,
                               then the N × H × W volume of VX × VY × VZ
                               voxels: the CH × CW canvas of PX × PY pixels,
                               unrounded, each pixel's ray (parallel, or
                               from the pinhole eye with EYE 1) sampled by
                               scipy.ndimage.map_coordinates (order 1) half
                               a voxel step inside where it enters, then a
                               step apart; KIND 1 the sum over the samples
                               of the central ray, 2 the minimum, 4 the
                               maximum, 16 the depth of the first sample
                               reaching THRESHOLD (FULL for the nearest)
"""
import math

import numpy as np
from scipy.ndimage import affine_transform, map_coordinates
from scipy.spatial.transform import Rotation
from skimage.measure import CircleModel, EllipseModel

from reference_filters import emit, run


def homogeneous(linear, shift=(0.0, 0.0, 0.0)):
    m = np.eye(4)
    m[:3, :3] = linear
    m[:3, 3] = shift
    return m


def in_plane(angle, degrees):
    return Rotation.from_euler("z", angle, degrees=bool(degrees)).as_matrix()


class Matrix:
    """The steps of one job's items, each applied after the earlier ones."""

    def __init__(self):
        self.start = None
        self.current = None

    def __call__(self, values, code, *args):
        if values is not self.start:  # the first item of a job
            self.start = values
            self.current = values.reshape(4, 4)
        code = int(code)
        if code == 1:
            step = homogeneous(np.eye(3), args)
        elif code == 2:
            angle, degrees, axis = args
            step = homogeneous(Rotation.from_euler("xyz"[int(axis)], angle, degrees=bool(degrees)).as_matrix())
        elif code == 3:
            step = homogeneous(np.diag(args))
        elif code == 4:
            sx, sy, degrees = args
            to_radians = np.pi / 180 if degrees else 1.0
            step = homogeneous([[1, np.tan(sx * to_radians), 0], [np.tan(sy * to_radians), 1, 0], [0, 0, 1]])
        else:
            direction, degrees, factor = args
            turn = in_plane(direction, degrees)
            step = homogeneous(turn @ np.diag([factor, 1, 1]) @ turn.T)
        self.current = step @ self.current
        emit(self.current)


def invert(values, _):
    emit(np.linalg.inv(values.reshape(4, 4)))


def intersect(values, _):
    a0, a1, b0, b1 = values.reshape(4, 2)
    s, t = np.linalg.solve(np.column_stack([a1 - a0, b0 - b1]), b0 - a0)
    emit(a0 + s * (a1 - a0), [s, t])


def arrow(values, half, degrees, length):
    fx, fy, tx, ty = values
    back = math.atan2(fy - ty, fx - tx)
    turn = math.radians(half) if degrees else half
    emit([tx + length * math.cos(back + turn), ty + length * math.sin(back + turn)],
         [tx + length * math.cos(back - turn), ty + length * math.sin(back - turn)])


def circle(values, _):
    points = values.reshape(-1, 2)
    mean = points.mean(axis=0)
    model = CircleModel()
    model.estimate(points - mean)
    x, y, r = model.params
    emit([x + mean[0], y + mean[1], r])


def ellipse(values, sx, sy):
    points = values.reshape(-1, 2) * [sx, sy]
    mean = points.mean(axis=0)
    model = EllipseModel()
    if not model.estimate(points - mean):
        emit([])
        return
    x, y, width, height, phi = model.params
    x, y = x + mean[0], y + mean[1]
    if width < height:  # the first semi-axis lies along phi
        width, height, phi = height, width, phi + np.pi / 2
    emit([x, y, width, height, np.mod(phi, np.pi)])


def affine2d(values, width, height, target_width, target_height):
    a, b, tx, c, d, ty = values[:6]
    source = values[6:].reshape(int(height), int(width))
    inverse = np.linalg.inv([[a, b], [c, d]])
    # Target index (row, column) -> source index, pixel centres at index + 0.5.
    matrix = np.array([[inverse[1, 1], inverse[1, 0]], [inverse[0, 1], inverse[0, 0]]])
    shift = 0.5 - np.array([ty, tx])
    offset = matrix @ shift - 0.5
    target = affine_transform(source, matrix, offset=offset, output_shape=(int(target_height), int(target_width)),
                              order=1, mode="nearest")
    rows, columns = np.mgrid[0:int(target_height), 0:int(target_width)]
    at_row = matrix[0, 0] * rows + matrix[0, 1] * columns + offset[0] + 0.5
    at_column = matrix[1, 0] * rows + matrix[1, 1] * columns + offset[1] + 0.5
    inside = (at_row >= 0) & (at_row < height) & (at_column >= 0) & (at_column < width)
    emit(target, inside)


def resize3d(values, width, height, frames, target_width, target_height, target_frames):
    volume = values.reshape(int(frames), int(height), int(width))
    scale = np.array([frames / target_frames, height / target_height, width / target_width])
    target = affine_transform(volume, scale, offset=0.5 * scale - 0.5,
                              output_shape=(int(target_frames), int(target_height), int(target_width)),
                              order=1, mode="nearest")
    emit(target)


def project(values, frames, height, width, kind, view, full):
    volume = values.reshape(int(frames), int(height), int(width))
    axis = 0 if view == 0 else 2
    reduce = {1: np.sum, 2: np.min, 4: np.max}[int(kind)]
    canvas = reduce(volume, axis=axis)
    if view != 0:
        canvas = canvas[::-1, :].T
    if kind == 1:
        canvas = np.floor(canvas / volume.shape[axis] + 0.5)
    emit(canvas)


def oblique(values, frames, height, width, kind, canvas_width, canvas_height, pixel_x, pixel_y, voxel_x,
            voxel_y, voxel_z, eye, threshold, full):
    matrix = values[:16].reshape(4, 4)
    volume = values[16:].reshape(int(frames), int(height), int(width))
    size = np.array([width, height, frames])
    voxel = np.array([voxel_x, voxel_y, voxel_z])
    linear = matrix[:3, :3] / voxel[:, None]
    columns, rows = np.meshgrid(np.arange(int(canvas_width)), np.arange(int(canvas_height)))
    x = ((columns + 0.5 - canvas_width / 2) * pixel_x).ravel()
    y = ((rows + 0.5 - canvas_height / 2) * pixel_y).ravel()
    centre_z = np.linalg.inv(matrix)[2, 3]
    if eye:
        eye_z = centre_z + 4 * 0.5 * np.max(size * voxel)
        origins = np.tile([0.0, 0.0, eye_z], (len(x), 1))
        directions = np.stack([x, y, np.full_like(x, centre_z - eye_z)], axis=1)
    else:
        origins = np.stack([x, y, np.full_like(x, centre_z)], axis=1)
        directions = np.tile([0.0, 0.0, -1.0], (len(x), 1))
    origins = origins @ linear.T + matrix[:3, 3] / voxel + size / 2
    directions = directions @ linear.T
    # Where each ray enters and leaves the box of voxels [0, size).
    with np.errstate(divide="ignore", invalid="ignore"):
        t0, t1 = (0 - origins) / directions, (size - origins) / directions
    flat = directions == 0
    inside = (origins >= 0) & (origins < size)
    t0 = np.where(flat, np.where(inside, -np.inf, np.inf), t0)
    t1 = np.where(flat, np.inf, t1)
    enter = np.minimum(t0, t1).max(axis=1)
    leave = np.maximum(t0, t1).min(axis=1)
    length = np.linalg.norm(directions, axis=1)
    span = np.where(enter < leave, (leave - enter) * length, 0.0)
    counts = np.maximum(0, np.ceil(span - 0.5)).astype(int)
    steps = directions / length[:, None]
    first = origins + np.where(counts > 0, enter, 0)[:, None] * directions + 0.5 * steps
    n = np.arange(max(1, counts.max()))
    points = first[:, None, :] + n[None, :, None] * steps[:, None, :]
    taken = n[None, :] < counts[:, None]
    samples = map_coordinates(volume, [points[..., 2] - 0.5, points[..., 1] - 0.5, points[..., 0] - 0.5],
                              order=1, mode="nearest")
    axis = linear @ [0.0, 0.0, -1.0]
    axis /= np.linalg.norm(axis)
    if kind == 1:
        across = np.abs(axis[axis != 0])
        chord = np.min(size[axis != 0] / across)
        view = np.where(taken, samples, 0).sum(axis=1) / max(1.0, np.ceil(chord - 0.5))
    elif kind == 2:
        view = np.where(taken, samples, np.inf).min(axis=1)
    elif kind == 4:
        view = np.where(taken, samples, -np.inf).max(axis=1)
    else:
        depths = max(1.0, np.ceil(np.sum(size * np.abs(axis)) - 1e-6))
        near = np.sum(np.minimum(0.0, size * axis))
        first_depth = (first @ axis - near) / (steps @ axis)
        hit = taken & (samples >= threshold)
        nearest = np.argmax(hit, axis=1)
        depth = np.maximum(0.0, np.floor(first_depth + nearest))
        view = np.where(hit.any(axis=1), np.maximum(1.0, depths - depth) / depths * full, 0.0)
    emit(np.where(counts > 0, view, 0.0))


def value_range(values, height, width, channels):
    image = values.reshape(int(height), int(width), int(channels))
    emit(image.min(axis=(0, 1)), image.max(axis=(0, 1)))


MODES = {
    "matrix": Matrix(), "invert": invert, "intersect": intersect, "arrow": arrow, "circle": circle,
    "ellipse": ellipse, "affine2d": affine2d, "resize3d": resize3d, "project": project, "range": value_range,
    "oblique": oblique,
}


run(MODES)
