// A line cut to a rectangle of pixels (Liang and Barsky's parametric clipping).
#include "zylmath/geometry2d.h"

#include <cmath>

extern "C" int32_t matClipLine(const MAT_AREA* rectangle, MAT_POINT* start, MAT_POINT* end)
{
    if (rectangle == nullptr || start == nullptr || end == nullptr || rectangle->right < rectangle->left ||
        rectangle->bottom < rectangle->top)
        return 0;
    const double x0 = start->x, y0 = start->y;
    const double dx = double(end->x) - x0, dy = double(end->y) - y0;
    double enter = 0.0, leave = 1.0;
    // Each side as p·t <= q for the points x0 + t·dx, y0 + t·dy inside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - rectangle->left, rectangle->right - x0, y0 - rectangle->top, rectangle->bottom - y0};
    for (int side = 0; side < 4; ++side) {
        if (p[side] == 0.0) {
            if (q[side] < 0.0)
                return 0;
            continue;
        }
        const double t = q[side] / p[side];
        if (p[side] < 0.0)
            enter = std::fmax(enter, t);
        else
            leave = std::fmin(leave, t);
    }
    if (enter > leave)
        return 0;
    *end = MAT_POINT{int32_t(std::lround(x0 + leave * dx)), int32_t(std::lround(y0 + leave * dy))};
    *start = MAT_POINT{int32_t(std::lround(x0 + enter * dx)), int32_t(std::lround(y0 + enter * dy))};
    return 1;
}
