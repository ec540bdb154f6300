#include "zylmath/zylmath.h"

#include <cmath>
#include <limits>

extern "C" int32_t matRoundD(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);  // halves away from zero
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}
