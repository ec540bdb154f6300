/*
 * Measures how far a point lies from the unbounded line through two others in the x-y plane,
 * optionally with a sign for the side, and finds the foot of the perpendicular and its position
 * along the line.
 */
#include "zylmath/geometry2d.h"
#include "zylmath/zylmath.h"

#include <cmath>

extern "C" double matCalcDistanceToLine2D(const VEC4* p0, const VEC4* p1, const VEC4* q,
                                          int32_t signedDistance, VEC4* foot, double* parameter)
{
    double dx = p1->x - p0->x;
    double dy = p1->y - p0->y;
    double length2 = dx * dx + dy * dy;
    double t = 0.0;
    double distance = 0.0;
    // Coincident p0 and p1 give no direction, so t stays 0, the foot is p0 and the distance
    // carries no sign.
    if (length2 == 0.0) {
        distance = std::hypot(q->x - p0->x, q->y - p0->y);
    } else {
        t = ((q->x - p0->x) * dx + (q->y - p0->y) * dy) / length2;
        // Cross product of the direction and p0->q: positive to the left.
        double cross = dx * (q->y - p0->y) - dy * (q->x - p0->x);
        // For p0 (0, 0), p1 (4, 0) and q (1, 3), cross is 12 and the distance 12 / 4 = 3, with t =
        // 4 / 16 = 0.25.
        distance = cross / std::sqrt(length2);
        if (signedDistance == 0)
            distance = std::fabs(distance);
    }
    if (foot != nullptr)
        *foot = VEC4{p0->x + t * dx, p0->y + t * dy, 0.0, 1.0};
    if (parameter != nullptr)
        *parameter = t;
    return distance;
}

extern "C" double matCalcDistanceToLine(const VEC4* p0, const VEC4* p1, const VEC4* q, VEC4* foot)
{
    return matCalcDistanceToLine2D(p0, p1, q, 0, foot, nullptr);
}
