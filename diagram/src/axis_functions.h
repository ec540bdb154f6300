#pragma once
// Axis functions: the scales that one axis of a diagram can show its data
// on (square, roots, logarithms, the probability scale), drawn as positions
// on a linear axis of the same range.
#include <windows.h>

namespace dgm {

struct Record;

constexpr WORD kFunctionProbability = 8;

// f(v) of a function (0 and unknown ids: v).
double axisFunction(WORD function, double value);
// The quantile of the standard normal distribution (z(p) = -10 at p <= 0,
// +10 at p >= 1).
double normalQuantile(double p);
// v mapped onto an axis with the display range [lo, hi].
double mapOntoAxis(WORD function, double value, double lo, double hi);
// v mapped onto the x (axis 2) or y (axis 1) axis of a diagram; functions
// other than 1..8 give 0.
double mapValue(const Record& record, WORD function, int axis, double value);

// A point's plotted x and amplitude: from the mapped row when the set has one.
double plottedX(const Record& record, int set, int point);
double plottedAmplitude(const Record& record, int set, int point);

}  // namespace dgm
