// Rank filter over a sliding window, the end values repeated beyond the
// ends. The window's values are kept sorted: each step removes the value
// that leaves and inserts the one that enters, both found by bisection.
// NaN sorts above every number, so that the order stays total.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace zylmath_rank {

// The series with its end values standing in beyond its ends.
struct Extended {
    const double* values;
    int64_t n;
    double operator()(int64_t i) const { return values[std::clamp<int64_t>(i, 0, n - 1)]; }
};

bool sortsBefore(double a, double b)
{
    return a < b || (std::isnan(b) && !std::isnan(a));
}

bool same(double a, double b)
{
    return !sortsBefore(a, b) && !sortsBefore(b, a);
}

}  // namespace zylmath_rank

extern "C" uint16_t matRank(const double* source, uint32_t n, double* target,
                            uint32_t targetCount, uint32_t /*options*/, uint16_t width,
                            uint16_t rank, double* /*unused1*/, double* /*unused2*/,
                            double* /*unused3*/)
{
    if (source == nullptr || target == nullptr || n == 0 || targetCount < n || width == 0 ||
        rank < 1 || rank > width)
        return MAT_BAD_ARGUMENT;
    const zylmath_rank::Extended value{source, int64_t(n)};
    const int64_t ahead = width / 2;
    std::vector<double> window;
    std::vector<double> result;
    try {
        window.reserve(width);
        result.resize(n);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
    for (int64_t j = -ahead; j < width - ahead; ++j)
        window.push_back(value(j));
    std::sort(window.begin(), window.end(), zylmath_rank::sortsBefore);
    for (int64_t i = 0;; ++i) {
        result[size_t(i)] = window[rank - 1u];
        if (i + 1 == int64_t(n))
            break;
        double leaving = value(i - ahead);
        double entering = value(i - ahead + width);
        if (zylmath_rank::same(leaving, entering))
            continue;
        auto out = std::lower_bound(window.begin(), window.end(), leaving, zylmath_rank::sortsBefore);
        auto in = std::lower_bound(window.begin(), window.end(), entering, zylmath_rank::sortsBefore);
        // Shift the values between the two places by one and drop the
        // entering value into the gap.
        if (in > out) {
            std::move(out + 1, in, out);
            *(in - 1) = entering;
        } else {
            std::move_backward(in, out, out + 1);
            *in = entering;
        }
    }
    std::copy(result.begin(), result.end(), target);
    return MAT_OK;
}
