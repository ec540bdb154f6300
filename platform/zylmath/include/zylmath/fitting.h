#pragma once
// Least-squares fits of circles and ellipses to points given as `count`
// (x, y) pairs of doubles one after the other (x0, y0, x1, y1, ...). Both
// return 1 on success and 0 for a degenerate input, leaving the outputs
// untouched then; only x and y of the centre are written.

#include "zylmath/zylmath.h"

#include <cstdint>

extern "C" {

// The circle that minimises the sum of (distance² - radius²)² over the
// points (Kåsa's algebraic fit); the radius is the root mean square of the
// points' distances from that centre. Fewer than three points, or points on
// one line, are degenerate.
int32_t matLeastSquareCircle(const double* xy, uint32_t count, VEC4* centre, double* radius);

// The ellipse that fits the points best in the algebraic sense, under the
// constraint that makes the conic an ellipse (the direct fit of Fitzgibbon,
// Pilu and Fisher, solved as Halir and Flusser do). The points are first
// multiplied by (scaleX, scaleY), so the centre and the semi-axes come in
// those units. a is the semi-major axis and b the semi-minor one; `angle` is
// the direction of a from the x axis, counter-clockwise, in [0, 180) or
// [0, π) when `normalize` is non-zero and in (-90, 90] or (-π/2, π/2]
// otherwise; degrees when `unit` is non-zero, radians when it is 0.
// Points of any other conic get the ellipse nearest to them. Fewer than
// five points, scales that are not above 0, or points that determine no
// ellipse (all on one line) are degenerate. `options`
// selects nothing yet; pass 0.
int32_t matFitArbitraryEllipse(const double* xy, uint32_t count, VEC4* centre, double* a, double* b, double* angle,
                               int32_t normalize, int32_t unit, double scaleX, double scaleY, uint32_t options);

}  // extern "C"
