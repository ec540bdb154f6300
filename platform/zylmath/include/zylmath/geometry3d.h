#pragma once
// Space geometry on points of four doubles: x, y and z are read, w is not;
// an output point gets w 1.0.

#include "zylmath/zylmath.h"

#include <cstdint>

extern "C" {

// Scales (x, y, z) of v to length 1, w unchanged. 1 on success; 0, with v
// unchanged, when x, y and z are all 0 or the length is not finite.
int32_t matNormalizeVector3D(VEC4* v);

// The distance of q from the infinite line through p0 and p1. A line in
// space has no sides, so the distance is never negative and
// `signedDistance` (read by the plane version, matCalcDistanceToLine2D)
// changes nothing here. `foot` (may be null) receives the foot of the
// perpendicular, `parameter` (may be null) its position along the line (0
// at p0, 1 at p1). When p0 and p1 coincide the line is the point p0: the
// distance is |q - p0| and the parameter 0.
double matCalcDistanceToLine3D(const VEC4* p0, const VEC4* p1, const VEC4* q, int32_t signedDistance, VEC4* foot,
                               double* parameter);

}  // extern "C"
