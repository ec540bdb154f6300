// Centres, intersections, angles, circles, ellipses and polar coordinates.
#include <pixutil/geometry.h>
#include <zylmath/fitting.h>
#include <zylmath/geometry2d.h>

#include <array>
#include <cmath>

#include "geometry_support.h"

namespace geometry {

double turnDegrees(double fromX, double fromY, double toX, double toY) {
    const VEC4 origin = planePoint(0.0, 0.0), from = planePoint(fromX, fromY), to = planePoint(toX, toY);
    return matCalcNormalizedAngle2D(&origin, &from, &to, 1, 1);
}

}  // namespace geometry

namespace {

using geometry::coincide2D;
using geometry::planePoint;
using geometry::settle;
using geometry::turnDegrees;

// What is left of the largest single-precision value: the angle of a line
// pair whose rays all start at their ends.
constexpr double kNoAngle = 3.4028234663852886e38;

// Intersects the lines a and b into `point` and t; false for no intersection.
bool intersect(const VEC4* a, const VEC4* b, VEC4* point, double* t) {
    int32_t parallel = 0;
    if (matIntersectLines2D(&a[0], &a[1], &b[0], &b[1], point, &t[0], &t[1], &parallel) == 0 || parallel != 0)
        return false;
    settle(*point);
    return true;
}

// The x and y of `count` points as pairs, for the fits.
template <size_t count>
std::array<double, 2 * count> pairsOf(const VEC4* points) {
    std::array<double, 2 * count> pairs{};
    for (size_t i = 0; i < count; ++i) {
        pairs[2 * i] = points[i].x;
        pairs[2 * i + 1] = points[i].y;
    }
    return pairs;
}

}  // namespace

extern "C" {

int32_t geoxCalcCenterOfSegment(VEC4* centre, const VEC4* p0, const VEC4* p1) {
    *centre = VEC4{(p0->x + p1->x) * 0.5, (p0->y + p1->y) * 0.5, (p0->z + p1->z) * 0.5, 1.0};
    return 1;
}

int32_t geoxCalcIntersectionOfLines(const VEC4* a, const VEC4* b, VEC4* point, double* t, double* angle) {
    if (!intersect(a, b, point, t)) return 0;
    if (angle == nullptr) return 1;
    const VEC4 s = *point;
    double smallest = kNoAngle;
    for (int i = 0; i < 2; ++i) {
        if (coincide2D(a[i], s)) continue;
        for (int j = 0; j < 2; ++j) {
            if (coincide2D(b[j], s)) continue;
            const double value = turnDegrees(a[i].x - s.x, a[i].y - s.y, b[j].x - s.x, b[j].y - s.y);
            if (value < smallest) smallest = value;
        }
    }
    *angle = smallest;
    return 1;
}

int32_t geoxCalcAngle(const VEC4* a, const VEC4* b, VEC4* vertex, double* t, double* angle) {
    if (!intersect(a, b, vertex, t)) return 0;
    for (int i = 0; i < 2; ++i)
        if (t[i] > geometry::kTolerance && t[i] < 1.0 - geometry::kTolerance) return 0;
    // Each arm runs from the vertex to the end of its segment farther away.
    const VEC4& armA = t[0] < geometry::kTolerance ? a[1] : a[0];
    const VEC4& armB = t[1] < geometry::kTolerance ? b[1] : b[0];
    if (angle != nullptr)
        *angle = turnDegrees(armA.x - vertex->x, armA.y - vertex->y, armB.x - vertex->x, armB.y - vertex->y);
    return 1;
}

int32_t geoxCalcCenterOfCircle(VEC4* centre, double* radius, const VEC4* points) {
    const auto pairs = pairsOf<3>(points);
    VEC4 found = *centre;
    double r = 0.0;
    if (matLeastSquareCircle(pairs.data(), 3, &found, &r) == 0) return 0;
    *centre = found;
    settle(*centre);
    *radius = r;
    return 1;
}

int32_t geoxCalcSixPointEllipse(const VEC4* points, VEC4* centre, double* a, double* b, double* angle, double scaleX,
                                double scaleY) {
    const auto pairs = pairsOf<6>(points);
    const int32_t fitted = matFitArbitraryEllipse(pairs.data(), 6, centre, a, b, angle, 1, 0, scaleX, scaleY, 0);
    if (fitted != 0) settle(*centre);
    return fitted;
}

int32_t geoxCalcPolarCoordinates(const VEC4* origin, const VEC4* p, VEC4* reference, double* radius, double* dx,
                                 double* dy, double* angle) {
    const double x = p->x - origin->x, y = p->y - origin->y;
    const double r = std::sqrt(x * x + y * y);
    *reference = planePoint(origin->x + r, origin->y);
    if (radius != nullptr) *radius = r;
    if (dx != nullptr) *dx = x;
    if (dy != nullptr) *dy = y;
    if (angle != nullptr) *angle = turnDegrees(1.0, 0.0, x, y);
    return 1;
}

}  // extern "C"
