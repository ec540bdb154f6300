/*
 * Integrates evenly spaced samples between two indices by the trapezoidal rule, negating the
 * result when the indices run backwards.
 */
#include "zylmath/zylmath.h"

#include <utility>

extern "C" uint16_t matIntegration(const double* values, uint32_t n, int32_t from, int32_t to,
                                   double step, double* result, uint32_t /*options*/)
{
    if (values == nullptr || result == nullptr || from < 0 || to < 0 || uint32_t(from) >= n ||
        uint32_t(to) >= n)
        return MAT_BAD_ARGUMENT;
    double sign = 1.0;
    if (from > to) {
        std::swap(from, to);
        sign = -1.0;
    }
    // Halving is left to the end: values 1, 3, 5 at step 2 sum to 4 + 8 = 12, giving 0.5 * 2 * 12
    // = 12.
    double sum = 0.0;
    for (int32_t i = from; i < to; ++i)
        sum += values[i] + values[i + 1];
    *result = sign * 0.5 * step * sum;
    return MAT_OK;
}
