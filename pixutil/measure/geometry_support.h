#pragma once
// Small helpers shared by the geometry functions.

#include <zylmath/zylmath.h>

#include <cmath>

namespace geometry {

// Below this, coordinates and distances count as equal or zero.
inline constexpr double kTolerance = 1e-7;

inline VEC4 planePoint(double x, double y) { return VEC4{x, y, 0.0, 1.0}; }

inline bool coincide2D(const VEC4& a, const VEC4& b) {
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}

inline bool coincide3D(const VEC4& a, const VEC4& b) { return coincide2D(a, b) && std::fabs(a.z - b.z) < kTolerance; }

// Marks a computed point as a point of the plane.
inline void settle(VEC4& point) {
    point.z = 0.0;
    point.w = 1.0;
}

// The angle in degrees, [0, 360), from direction `from` to direction `to`.
double turnDegrees(double fromX, double fromY, double toX, double toY);

}  // namespace geometry
