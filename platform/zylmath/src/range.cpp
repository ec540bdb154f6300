/*
 * Finds the smallest and largest of the values in one pass, and their difference; a null output
 * pointer skips that result, and null or empty input returns before anything is written.
 */
#include "zylmath/zylmath.h"

extern "C" uint16_t matGetRange(const double* values, uint32_t n, double* minimum,
                                double* maximum, double* range)
{
    if (values == nullptr || n == 0)
        return MAT_BAD_ARGUMENT;
    double low = values[0];
    double high = values[0];
    for (uint32_t i = 1; i < n; ++i) {
        if (values[i] < low)
            low = values[i];
        if (values[i] > high)
            high = values[i];
    }
    if (minimum != nullptr)
        *minimum = low;
    if (maximum != nullptr)
        *maximum = high;
    if (range != nullptr)
        *range = high - low;
    return MAT_OK;
}
