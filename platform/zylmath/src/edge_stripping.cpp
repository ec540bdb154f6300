// Background fit below an edge and its removal. The three models are
// straight lines in transformed coordinates (u, w): x and y, ln x and ln y,
// or x and ln y; the line is fitted by least squares on centred sums.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <cmath>

namespace zylmath_edge {

constexpr uint32_t kExponential = 1;
constexpr uint32_t kPowerLaw = 2;
constexpr uint32_t kLinear = 3;

double abscissa(double x, uint32_t mode)
{
    return mode == kPowerLaw ? std::log(x) : x;
}

double ordinate(double y, uint32_t mode)
{
    return mode == kLinear ? y : std::log(y);
}

}  // namespace zylmath_edge

extern "C" uint16_t matEdgeStripping(const double* values, double* out, double* /*unused*/,
                                     uint32_t count, int32_t lower, int32_t upper, double x0,
                                     double step, double* A, double* B, uint32_t mode)
{
    using namespace zylmath_edge;
    if (values == nullptr || out == nullptr || count == 0 || mode < kExponential ||
        mode > kLinear)
        return MAT_BAD_ARGUMENT;
    const int64_t first = std::max<int64_t>(lower, 0);
    const int64_t last = std::min<int64_t>(upper, int64_t(count) - 1);
    if (last - first + 1 < 2)
        return MAT_TOO_FEW_POINTS;
    auto x = [&](int64_t i) { return x0 + double(i) * step; };
    if (mode == kPowerLaw)
        for (int64_t i = 0; i < int64_t(count); ++i)
            if (!(x(i) > 0.0))
                return MAT_NOT_POSITIVE;
    if (mode != kLinear)
        for (int64_t i = first; i <= last; ++i)
            if (!(values[i] > 0.0))
                return MAT_NOT_POSITIVE;

    const double points = double(last - first + 1);
    double meanU = 0.0;
    double meanW = 0.0;
    for (int64_t i = first; i <= last; ++i) {
        meanU += abscissa(x(i), mode);
        meanW += ordinate(values[i], mode);
    }
    meanU /= points;
    meanW /= points;
    double suu = 0.0;
    double suw = 0.0;
    for (int64_t i = first; i <= last; ++i) {
        double du = abscissa(x(i), mode) - meanU;
        suu += du * du;
        suw += du * (ordinate(values[i], mode) - meanW);
    }
    if (!(suu > 0.0))
        return MAT_SINGULAR;
    const double slope = suw / suu;
    const double intercept = meanW - slope * meanU;

    // The curved models are evaluated as exp(intercept + slope u), which
    // stays finite where A alone would overflow.
    for (int64_t i = 0; i < int64_t(count); ++i) {
        double u = abscissa(x(i), mode);
        double model = mode == kLinear ? slope * u + intercept : std::exp(intercept + slope * u);
        out[i] = values[i] - model;
    }
    if (A != nullptr)
        *A = mode == kLinear ? slope : std::exp(intercept);
    if (B != nullptr)
        *B = mode == kLinear ? intercept : slope;
    return MAT_OK;
}
