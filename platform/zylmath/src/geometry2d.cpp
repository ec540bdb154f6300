// Plane geometry: distances, angles, rotation, intersection.
#include "zylmath/geometry2d.h"

#include <cmath>
#include <numbers>

namespace {

// A non-zero unit means degrees, zero radians, here and in the two conversions below.
double fullTurn(int32_t unit)
{
    return unit != 0 ? 360.0 : 2.0 * std::numbers::pi;
}

double toRadians(double angle, int32_t unit)
{
    return unit != 0 ? angle * std::numbers::pi / 180.0 : angle;
}

double fromRadians(double angle, int32_t unit)
{
    return unit != 0 ? angle * 180.0 / std::numbers::pi : angle;
}

}  // namespace

extern "C" double matCalcDist2D(const VEC4* a, const VEC4* b, int32_t)
{
    return std::hypot(b->x - a->x, b->y - a->y);
}

// The angle brought into [0, full turn). fmod keeps the sign of its first argument, so negative
// angles need one turn added: -450 degrees reduces to -90 and then becomes 270.
extern "C" double matNormalizeAngle(double angle, int32_t unit)
{
    const double turn = fullTurn(unit);
    double reduced = std::fmod(angle, turn);
    if (reduced < 0.0)
        reduced += turn;
    return reduced >= turn ? 0.0 : reduced;  // a tiny negative angle rounds up to a full turn
}

// The counter-clockwise turn (y pointing up) from the ray vertex->p1 to the ray vertex->p2. With
// p1 to the right of the vertex and p2 straight below it, the result is 270 degrees, or -90 when
// normalize is 0.
extern "C" double matCalcNormalizedAngle2D(const VEC4* vertex, const VEC4* p1, const VEC4* p2, int32_t normalize,
                                           int32_t unit)
{
    const double first = std::atan2(p1->y - vertex->y, p1->x - vertex->x);
    const double second = std::atan2(p2->y - vertex->y, p2->x - vertex->x);
    double angle = matNormalizeAngle(second - first, 0);  // [0, 2π)
    // Without normalize the range becomes (-π, π]; a turn of exactly π stays positive.
    if (normalize == 0 && angle > std::numbers::pi)
        angle -= 2.0 * std::numbers::pi;
    return fromRadians(angle, unit);
}

// The smaller angle between two directions, in degrees only, from 0 to 180. 350 and 10 differ by
// -340, which normalises to 20; in the other order the 340 is folded back to 20.
extern "C" double matCalcDistanceOfAngles(double first, double second)
{
    const double apart = matNormalizeAngle(second - first, 1);
    return apart > 180.0 ? 360.0 - apart : apart;
}

// Scales x and y to unit length and leaves z and w alone. A zero, infinite or NaN length returns 0
// with the vector unchanged; the negated comparison is what catches NaN.
extern "C" int32_t matNormalizeVector2D(VEC4* v)
{
    const double length = std::hypot(v->x, v->y);
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    v->x /= length;
    v->y /= length;
    return 1;
}

extern "C" int32_t matRotatePoint(VEC4* point, const VEC4* centre, double angle, int32_t counterClockwise,
                                  int32_t unit)
{
    if (point == nullptr || centre == nullptr)
        return 0;
    // The formulas below turn counter-clockwise for a positive angle with y pointing up, so the
    // other sense is the negated angle.
    const double turn = counterClockwise != 0 ? toRadians(angle, unit) : -toRadians(angle, unit);
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    // Both offsets are taken before the point is written, because the new y still needs the old x.
    const double dx = point->x - centre->x;
    const double dy = point->y - centre->y;
    point->x = centre->x + c * dx - s * dy;
    point->y = centre->y + s * dx + c * dy;
    return 1;
}

extern "C" int32_t matIntersectLines2D(const VEC4* a0, const VEC4* a1, const VEC4* b0, const VEC4* b1, VEC4* point,
                                       double* ta, double* tb, int32_t* flag)
{
    const double ax = a1->x - a0->x, ay = a1->y - a0->y;
    const double bx = b1->x - b0->x, by = b1->y - b0->y;
    const double cross = ax * by - ay * bx;
    // |cross| is the product of the lengths times the sine of the angle between the lines, so
    // scaling by both lengths makes the limit independent of size. A line of zero length also ends
    // here, as 0 > 0 is false; only flag is written then.
    if (!(std::fabs(cross) > 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by))) {
        if (flag != nullptr)
            *flag = 1;
        return 0;
    }
    // a0 + s·a = b0 + t·b, solved by Cramer's rule.
    const double dx = b0->x - a0->x, dy = b0->y - a0->y;
    // Neither parameter is limited to 0..1, so the crossing may lie beyond the given points: a
    // from (0, 0) to (2, 0) and b from (5, -1) to (5, 1) give s = 10 / 4 = 2.5 and the point (5,
    // 0).
    const double s = (dx * by - dy * bx) / cross;
    const double t = (dx * ay - dy * ax) / cross;
    point->x = a0->x + s * ax;
    point->y = a0->y + s * ay;
    if (ta != nullptr)
        *ta = s;
    if (tb != nullptr)
        *tb = t;
    if (flag != nullptr)
        *flag = 0;
    return 1;
}

extern "C" double matCalcDistanceToSegment2D(const VEC4* p0, const VEC4* p1, const VEC4* q, VEC4* foot,
                                             double* parameter)
{
    const double dx = p1->x - p0->x, dy = p1->y - p0->y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((q->x - p0->x) * dx + (q->y - p0->y) * dy) / length2 : 0.0;
    // Clamping moves a foot beyond either end onto that end. For (0, 0) to (4, 0) and q (7, 4), t
    // = 28 / 16 = 1.75 becomes 1, so the distance is taken to (4, 0) and is 5.
    t = std::fmin(1.0, std::fmax(0.0, t));
    const double x = p0->x + t * dx;
    const double y = p0->y + t * dy;
    if (foot != nullptr) {
        foot->x = x;
        foot->y = y;
    }
    if (parameter != nullptr)
        *parameter = t;
    return std::hypot(q->x - x, q->y - y);
}

extern "C" int32_t matComputeArrow(const VEC4* from, const VEC4* tip, double halfAngle, int32_t unit, double length,
                                   VEC4* corner1, VEC4* corner2)
{
    // The direction from the tip back along the shaft, made a unit vector so that both corners lie
    // exactly `length` from the tip. When from and tip coincide there is no direction, and the
    // corners are left unwritten.
    VEC4 back{from->x - tip->x, from->y - tip->y, 0.0, 1.0};
    if (matNormalizeVector2D(&back) == 0)
        return 0;
    const double c = std::cos(toRadians(halfAngle, unit));
    const double s = std::sin(toRadians(halfAngle, unit));
    // The corners are the back direction turned by +halfAngle and by -halfAngle; only the sign of
    // s differs between them.
    corner1->x = tip->x + length * (c * back.x - s * back.y);
    corner1->y = tip->y + length * (s * back.x + c * back.y);
    corner2->x = tip->x + length * (c * back.x + s * back.y);
    corner2->y = tip->y + length * (-s * back.x + c * back.y);
    return 1;
}

extern "C" void polyMakeInt(const VEC4* point, int32_t* x, int32_t* y)
{
    *x = matRoundD(point->x);
    *y = matRoundD(point->y);
}
