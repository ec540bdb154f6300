// The extremum map and the searches over it.

#include "extrema.h"

#include "pfw/pfw.h"

#include <zylmath/zylmath.h>

#include <cmath>
#include <cstring>

namespace pfw {

int nextMark(const uint8_t* map, uint8_t mark, int from, int to)
{
    for (int i = from < 0 ? 0 : from; i <= to; ++i)
        if (map[i] == mark)
            return i;
    return -1;
}

int prevMark(const uint8_t* map, uint8_t mark, int from, int downTo)
{
    for (int i = from; i >= downTo && i >= 0; --i)
        if (map[i] == mark)
            return i;
    return -1;
}

}  // namespace pfw

// Walks the profile in alternating rising and falling runs; each run's end is
// an extremum, marked at the middle of its flat part.
extern "C" int32_t pfwFindMinMaxValues(const double* values, uint8_t* map, uint32_t n)
{
    if (n == 0)
        return 1;
    std::memset(map, 127, n);
    uint32_t s = 1;
    while (s < n && values[s] == values[0])
        ++s;
    if (s >= n)
        return 1;
    bool rising = values[s] > values[0];
    uint32_t c = s;
    uint32_t last = n - 1;
    for (;;) {
        uint32_t end = c;
        while (end < last && (rising ? values[end + 1] >= values[end]
                                     : values[end + 1] <= values[end]))
            ++end;
        if (end >= last)
            return 1;
        uint32_t flatStart = end;
        while (flatStart > c && values[flatStart - 1] == values[end])
            --flatStart;
        map[(flatStart + end) / 2] = rising ? pfw::kMaximum : pfw::kMinimum;
        c = end;
        rising = !rising;
    }
}

extern "C" int32_t pfwIsZeroLine(const double* y, uint32_t n)
{
    double minimum = 0.0;
    double maximum = 0.0;
    if (matGetRange(y, n, &minimum, &maximum, nullptr) != MAT_OK)
        return 1;
    return std::fabs(maximum - minimum) < pfw::kTiny ? 1 : 0;
}
