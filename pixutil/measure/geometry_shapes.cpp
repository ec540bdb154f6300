// Rectangles from five points and polygons.
#include <pixutil/geometry.h>
#include <zylmath/geometry2d.h>

#include <algorithm>
#include <cmath>

#include "geometry_support.h"

namespace {

using geometry::coincide2D;
using geometry::kTolerance;
using geometry::planePoint;
using geometry::settle;

// The foot of the perpendicular from q onto the line through p0 and p1 into
// `foot`; false when q lies on the line.
bool footOnLine(const VEC4& p0, const VEC4& p1, const VEC4& q, VEC4& foot) {
    double parameter = 0.0;
    const double distance = matCalcDistanceToLine2D(&p0, &p1, &q, 1, &foot, &parameter);
    if (std::fabs(distance) < kTolerance) return false;
    settle(foot);
    return true;
}

double planeLength(const VEC4& from, const VEC4& to) { return std::hypot(to.x - from.x, to.y - from.y); }

// The direction of the side v in degrees, folded into (-90, 90]: a side
// has no sense, so v and -v give the same orientation.
double sideOrientation(const VEC4& v) {
    const double value = geometry::turnDegrees(1.0, 0.0, v.x, v.y);
    if (value > 270.0) return value - 360.0;
    if (value > 90.0) return value - 180.0;
    return value;
}

void store(double* target, double value) {
    if (target != nullptr) *target = value;
}

}  // namespace

extern "C" {

int32_t geoxCalcFivePointRect(const VEC4* points, uint32_t count, VEC4* corners, VEC4* centre, double* length,
                              double* width, double* area, double* perimeter, double* orientation) {
    if (count <= 1) return 1;
    const VEC4 &p0 = points[0], &p1 = points[1];
    if (coincide2D(p0, p1)) return 0;
    if (count == 2) return 1;

    // c0 on the first side below p2, c1 on the second side below p3.
    if (!footOnLine(p0, p1, points[2], corners[0])) return 0;
    if (count == 3) return 1;
    if (!footOnLine(corners[0], points[2], points[3], corners[1])) return 0;
    if (count == 4) return 1;

    // c2 on the third side (through c1, parallel to the first) below p4.
    const VEC4 &c0 = corners[0], &c1 = corners[1];
    const VEC4 alongThird = planePoint(c1.x + (p1.x - p0.x), c1.y + (p1.y - p0.y));
    if (!footOnLine(c1, alongThird, points[4], corners[2])) return 0;
    const VEC4& c2 = corners[2];
    if (coincide2D(c2, c1) || coincide2D(c2, c0)) return 0;

    // c3 where the fourth side (through c2, parallel to the second) meets the
    // first.
    const VEC4 alongFourth = planePoint(c2.x + (c1.x - c0.x), c2.y + (c1.y - c0.y));
    double parameter = 0.0;
    if (matIntersectLines2D(&p0, &p1, &c2, &alongFourth, &corners[3], &parameter, nullptr, nullptr) == 0) return 0;
    settle(corners[3]);
    const VEC4& c3 = corners[3];

    *centre = VEC4{(c0.x + c2.x) * 0.5, (c0.y + c2.y) * 0.5, (c0.z + c2.z) * 0.5, 1.0};
    const double side1 = planeLength(c0, c1), side2 = planeLength(c0, c3);
    store(length, std::max(side1, side2));
    store(width, std::min(side1, side2));
    store(area, side1 * side2);
    store(perimeter, 2.0 * (side1 + side2));
    if (orientation != nullptr) {
        const VEC4& longer = side1 > side2 ? c1 : c3;
        *orientation = sideOrientation(planePoint(longer.x - c0.x, longer.y - c0.y));
    }
    return 1;
}

int32_t geoxCalcPolygon(const VEC4* points, uint32_t count, double* length, double* area) {
    // Twice the signed area of the fan from the first point (shoelace).
    double doubleArea = 0.0, path = 0.0;
    const VEC4* p0 = points;
    for (uint32_t i = 1; i < count; ++i) {
        const VEC4 &previous = points[i - 1], &current = points[i];
        doubleArea += (current.y - p0->y) * (previous.x - p0->x) - (previous.y - p0->y) * (current.x - p0->x);
        path += matCalcDist2D(&previous, &current, 0);
    }
    store(length, path);
    store(area, std::fabs(doubleArea) * 0.5);
    return 1;
}

}  // extern "C"
