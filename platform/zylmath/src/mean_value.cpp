// Running mean over a window cut at the ends of the series.

#include "zylmath/zylmath.h"

#include <algorithm>
#include <new>
#include <vector>

extern "C" uint16_t matMeanValue(const double* source, uint32_t n, double* target, uint16_t w,
                                 double* /*unused1*/, double* /*unused2*/, double* /*unused3*/)
{
    if (source == nullptr || target == nullptr || n == 0 || w == 0)
        return MAT_BAD_ARGUMENT;
    // Prefix sums in extended precision: a window's sum is the difference of
    // two of them, which keeps long series from drifting.
    std::vector<long double> prefix;
    try {
        prefix.resize(size_t(n) + 1);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
    prefix[0] = 0.0L;
    for (uint32_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + source[i];
    const int64_t before = w / 2;
    for (int64_t i = 0; i < int64_t(n); ++i) {
        int64_t first = std::max<int64_t>(0, i - before);
        int64_t end = std::min<int64_t>(int64_t(n), i - before + w);
        target[i] = double((prefix[size_t(end)] - prefix[size_t(first)]) / (end - first));
    }
    return MAT_OK;
}
