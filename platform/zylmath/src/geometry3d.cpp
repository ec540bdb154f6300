// Space geometry: vector length and the distance of a point from a line.
#include "zylmath/geometry3d.h"

#include <cmath>

// Works as matNormalizeVector2D does, with z included: w is kept, and a zero or non-finite length
// returns 0 before anything is changed.
extern "C" int32_t matNormalizeVector3D(VEC4* v)
{
    const double length = std::hypot(v->x, v->y, v->z);
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    v->x /= length;
    v->y /= length;
    v->z /= length;
    return 1;
}

// The line is unbounded, so t may fall outside 0..1, and the distance is never negative.
// Coincident p0 and p1 leave t at 0, which measures from p0.
extern "C" double matCalcDistanceToLine3D(const VEC4* p0, const VEC4* p1, const VEC4* q, int32_t, VEC4* foot,
                                          double* parameter)
{
    const double dx = p1->x - p0->x, dy = p1->y - p0->y, dz = p1->z - p0->z;
    const double length2 = dx * dx + dy * dy + dz * dz;
    const double t =
        length2 > 0.0 ? ((q->x - p0->x) * dx + (q->y - p0->y) * dy + (q->z - p0->z) * dz) / length2 : 0.0;
    const VEC4 nearest{p0->x + t * dx, p0->y + t * dy, p0->z + t * dz, 1.0};
    if (foot != nullptr)
        *foot = nearest;
    if (parameter != nullptr)
        *parameter = t;
    return std::hypot(q->x - nearest.x, q->y - nearest.y, q->z - nearest.z);
}
