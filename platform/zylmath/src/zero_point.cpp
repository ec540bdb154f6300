/*
 * Finds a zero of the line segments joining the values, trying the segment at the start position
 * first and then moving outwards. Returns 1 with the position, or 0 with the output unwritten.
 */
#include "zylmath/zero_point.h"

#include <cmath>

namespace zero_point_local {

// Whether the piece from i to i + 1 holds a zero; its position then.
bool crossing(const double* v, int i, double* zero)
{
    if (v[i] == 0.0) {
        *zero = i;
        return true;
    }
    if (v[i + 1] == 0.0) {
        *zero = i + 1;
        return true;
    }
    // Values -1 and 3 at i = 2 give 2 + -1 / -4 = 2.25.
    if ((v[i] < 0.0) == (v[i + 1] < 0.0))
        return false;
    *zero = i + v[i] / (v[i] - v[i + 1]);
    return true;
}

}  // namespace zero_point_local

extern "C" int fnrFindZeroPoint(const double* values, int count, double start, double* zero)
{
    if (values == nullptr || zero == nullptr || count < 1 || !std::isfinite(start))
        return 0;
    if (count == 1) {
        if (values[0] != 0.0)
            return 0;
        *zero = 0.0;
        return 1;
    }
    int first = int(std::floor(start));
    if (first < 0)
        first = 0;
    // The last segment begins at count - 2; beyond it, i + 1 would leave the array.
    if (first > count - 2)
        first = count - 2;
    // At equal distance the lower segment wins.
    for (int d = 0; first - d >= 0 || first + d <= count - 2; ++d) {
        if (first - d >= 0 && zero_point_local::crossing(values, first - d, zero))
            return 1;
        if (d > 0 && first + d <= count - 2 && zero_point_local::crossing(values, first + d, zero))
            return 1;
    }
    return 0;
}
