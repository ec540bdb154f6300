/*
 * Maps each sample x to a * x + b; each result needs only its own sample, so source and target may
 * be the same array.
 */
#include "zylmath/zylmath.h"

extern "C" uint16_t matLinearCorrection(const double* source, double* target, uint32_t n,
                                        double a, double b, double* /*unused1*/,
                                        double* /*unused2*/, double* /*unused3*/)
{
    if (source == nullptr || target == nullptr || n == 0)
        return MAT_BAD_ARGUMENT;
    for (uint32_t i = 0; i < n; ++i)
        target[i] = a * source[i] + b;
    return MAT_OK;
}
