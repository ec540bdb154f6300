#pragma once
// Plane geometry on points of four doubles: only x and y are read, and only
// x and y of an output point are written. Where an angle is given or
// returned, `unit` non-zero means degrees and 0 radians; angles run
// counter-clockwise in the x-y plane (from +x towards +y), as the rotations
// of the matrix routines do.

#include "zylmath/zylmath.h"

#include <cstdint>

extern "C" {

// The distance between a and b. `options` selects nothing yet; pass 0.
double matCalcDist2D(const VEC4* a, const VEC4* b, int32_t options);

// The same direction as `angle` within one full turn: [0, 360) or [0, 2π).
double matNormalizeAngle(double angle, int32_t unit);

// The angle at `vertex` from the ray towards p1 to the ray towards p2,
// counter-clockwise: with `normalize` non-zero within [0, 360) or [0, 2π),
// otherwise within (-180, 180] or (-π, π]. A ray of length 0 counts as
// pointing along +x.
double matCalcNormalizedAngle2D(const VEC4* vertex, const VEC4* p1, const VEC4* p2, int32_t normalize,
                                int32_t unit);

// How far apart two directions given in degrees are, the shorter way round
// the circle: 0 to 180.
double matCalcDistanceOfAngles(double first, double second);

// Scales (x, y) of v to length 1. 1 on success; 0, with v unchanged, when
// x and y are both 0 or not finite.
int32_t matNormalizeVector2D(VEC4* v);

// Turns `point` in place about `centre` by `angle`: counter-clockwise when
// `counterClockwise` is non-zero, clockwise otherwise. Returns 1; 0 for a
// null point or centre.
int32_t matRotatePoint(VEC4* point, const VEC4* centre, double angle, int32_t counterClockwise, int32_t unit);

// Intersects the infinite lines a0-a1 and b0-b1. On success returns 1 and
// writes the intersection's x and y to `point`, its parameters along each
// line (0 at a0 or b0, 1 at a1 or b1) to ta and tb, and 0 to *flag. Lines
// that have no single intersection (parallel: the sine of the angle between
// them below 1e-12) or that are not lines (two equal points) return 0 with
// *flag 1 and the other outputs untouched. ta, tb and flag may be null.
int32_t matIntersectLines2D(const VEC4* a0, const VEC4* a1, const VEC4* b0, const VEC4* b1, VEC4* point,
                            double* ta, double* tb, int32_t* flag);

// The distance of q from the segment p0-p1 (never negative). `foot` (may be
// null) receives the segment's point nearest to q, `parameter` (may be null)
// its position along the segment, from 0 at p0 to 1 at p1. A segment whose
// ends coincide is the point p0.
double matCalcDistanceToSegment2D(const VEC4* p0, const VEC4* p1, const VEC4* q, VEC4* foot, double* parameter);

// The distance of q from the infinite line through p0 and p1 (never
// negative); `foot` (may be null) receives the foot of the perpendicular.
// matCalcDistanceToLine2D without the sign and the parameter.
double matCalcDistanceToLine(const VEC4* p0, const VEC4* p1, const VEC4* q, VEC4* foot);

// The point's x and y rounded to whole numbers (halves away from zero, as
// matRoundD, clamped to the 32-bit range, NaN to 0).
void polyMakeInt(const VEC4* point, int32_t* x, int32_t* y);

// The two back corners of an arrow head whose tip is `tip` and whose shaft
// comes from `from`: each lies `length` away from the tip, on the shaft
// turned about the tip by `halfAngle`, corner1 counter-clockwise and
// corner2 clockwise (so a half-angle of 90 gives a bar across the tip).
// 1 on success; 0, with the corners untouched, when from and tip coincide.
int32_t matComputeArrow(const VEC4* from, const VEC4* tip, double halfAngle, int32_t unit, double length,
                        VEC4* corner1, VEC4* corner2);

// Cuts the line from *start to *end to the part inside `rectangle` (both
// bounds included) and moves the ends there, rounded to the nearest pixel.
// 1 when some of the line lies inside; 0, with the ends unchanged, when
// none does or an argument is null or the rectangle is empty.
int32_t matClipLine(const MAT_AREA* rectangle, MAT_POINT* start, MAT_POINT* end);

// A label step for an axis from `low` to `high`: the smallest of 1, 2 and 5
// times a power of ten that divides the range into at most `maxSteps`
// steps (at least 1), made smaller again while that leaves fewer than
// `minSteps` steps. widenedLow and widenedHigh (each may be null) receive
// the range's ends moved outward to whole multiples of the step (an end
// within 1e-9 steps of a multiple counts as on it). An empty or infinite
// range gives the step 1.0 and the ends as they are.
double matCalcLabsLinear(double low, double high, uint32_t maxSteps, uint32_t minSteps, double* widenedLow,
                         double* widenedHigh);

}  // extern "C"
