#pragma once
// zylmath: numerical routines shared by the workbench's libraries.
//
// Array routines take (source, count, target, parameters..., three out-values)
// and return a 16-bit code: MAT_OK, MAT_NO_MEMORY, or MAT_BAD_ARGUMENT. The
// three trailing out-values are accepted for the callers' sake and are not
// written; any of them may be null.

#include <cstdint>

extern "C" {

enum : uint16_t {
    MAT_OK = 0,
    MAT_NO_MEMORY = 1,
    MAT_BAD_ARGUMENT = 2,
};

// A point of the measurement geometry (w is 1.0 for points).
struct tagVEC4 {
    double x;
    double y;
    double z;
    double w;
};
using VEC4 = tagVEC4;

// Least and greatest value of values[0..n); `range` receives max - min.
// Any output may be null. n = 0 is MAT_BAD_ARGUMENT.
uint16_t matGetRange(const double* values, uint32_t n, double* minimum, double* maximum,
                     double* range);

// Savitzky-Golay filter: a quadratic least-squares fit over the 2*halfWidth+1
// samples around each sample, evaluated there as the value (derivative 0) or
// its first or second derivative per sample step (derivative 1, 2). Near the
// ends the fit over the first or last full window is evaluated at the sample.
// When the profile is shorter than the window, the window shrinks to the
// profile. `options` selects nothing yet and is ignored.
uint16_t matSavitzkyGolay(const double* source, uint32_t n, double* target, uint16_t halfWidth,
                          uint16_t derivative, uint32_t options, double* unused1, double* unused2,
                          double* unused3);

// Mean envelope: the mean of the upper envelope (running maximum) and the
// lower envelope (running minimum) over the window of samples
// [i - width/2, i + width/2] cut at the ends; repeated `passes` times, each
// pass on the previous result. Width 0 or 1 and passes 0 copy the source.
// A negative width is MAT_BAD_ARGUMENT.
uint16_t matMeanEnvelope(const double* source, uint32_t n, double* target, uint16_t passes,
                         int32_t width, double* unused1, double* unused2, double* unused3);

// Distance of q from the infinite line through p0 and p1 in the x-y plane.
// signedDistance non-zero: positive when q lies to the left of p0->p1,
// otherwise the absolute distance. `foot` (may be null) receives the foot of
// the perpendicular (z 0, w 1), `parameter` (may be null) its position along
// the line (0 at p0, 1 at p1). When p0 and p1 coincide the line is the point
// p0: the distance is |q - p0| and the parameter 0.
double matCalcDistanceToLine2D(const VEC4* p0, const VEC4* p1, const VEC4* q,
                               int32_t signedDistance, VEC4* foot, double* parameter);

// The nearest whole number; halves go away from zero (2.5 -> 3, -2.5 -> -3).
// Values beyond the 32-bit range give its nearest end; NaN gives 0.
int32_t matRoundD(double value);

}  // extern "C"
