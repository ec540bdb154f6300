// Axis functions and the mapping of values onto function axes.
#include "axis_functions.h"

#include <algorithm>
#include <cmath>

#include "record.h"

namespace dgm {

// Turns data values into positions on a linear axis for scales such as logarithms and probability.
// mapValue picks the display range of the axis, mapOntoAxis stretches the function's values over
// it, and axisFunction computes them, with normalQuantile behind the probability scale. Mapped
// positions hold only for the range they were computed with. When points are plotted, a stored
// mapped row takes precedence over the raw data.
double normalQuantile(double p) {
    if (p <= 0) return -10.0;
    if (p >= 1) return 10.0;
    // A rational approximation (relative error below 1.2e-9), then one
    // Newton-Halley step on the error function.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01,  -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    constexpr double low = 0.02425;
    double x;
    // The tails use a fit in sqrt(-2 ln p), because the quantile grows without bound there; the
    // middle uses one in (p - 0.5) squared. The upper tail mirrors the lower one, with 1 - p and
    // the sign turned.
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= 1 - low) {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // e is the error of the cumulative probability at x; dividing it by the density at x gives the
    // step u.
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

double axisFunction(WORD function, double v) {
    switch (function) {
        case 2: return v * v;
        case 3: return v * v * v;
        case 4: return std::sqrt(v);
        case 5: return std::log10(v);
        case 6: return std::log10(v) / std::log10(2.0);
        case 7: return std::log(v);
        case kFunctionProbability: {
            // The scale puts 99.98 percent at 50 + 99.98 = 149.98, 0.02 percent at -49.98 and 50
            // percent at 50. The clamp below holds 0 and 100 percent at these ends.
            static const double scale = 0.9998 / normalQuantile(0.9998);
            const double percent = std::clamp(v, 0.02, 99.98);
            return 50 + 100 * scale * normalQuantile(percent / 100);
        }
        default: return v;
    }
}

// The ends map onto themselves. For function 5 on 1..100, the value 10 gives (1 - 0) * 99 / 2 + 1
// = 50.5, the middle of the axis.
double mapOntoAxis(WORD function, double v, double lo, double hi) {
    double d = axisFunction(function, hi) - axisFunction(function, lo);
    // When lo equals hi, the divisor 1 makes the result lo.
    if (d == 0) d = 1.0;
    return (axisFunction(function, v) - axisFunction(function, lo)) * (hi - lo) / d + lo;
}

double mapValue(const Record& record, WORD function, int axis, double value) {
    if (function < 1 || function > 8) return 0.0;
    const Settings& s = record.settings;
    return axis == 2 ? mapOntoAxis(function, value, s.xMin, s.xMax) : mapOntoAxis(function, value, s.yMin, s.yMax);
}

// An empty mapped row means that no function is applied to this set. Set and point must be in
// range, as nothing checks them here.
double plottedX(const Record& record, int set, int point) {
    const auto& mapped = record.mapped[kX][size_t(set)];
    return mapped.empty() ? record.xs[size_t(set)][size_t(point)] : mapped[size_t(point)];
}

double plottedAmplitude(const Record& record, int set, int point) {
    const auto& mapped = record.mapped[kY][size_t(set)];
    return mapped.empty() ? record.amplitudes[size_t(set)][size_t(point)] : mapped[size_t(point)];
}

}  // namespace dgm
