// Fourier smoothing: a low-pass filter with a raised-cosine edge.

#include "zylmath/zylmath.h"

#include "fft_plans.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zylmath_fft_smooth {

// Weight of frequency f (in cycles over the padded length) below the
// cut-off fc: 1 up to fc/2, falling as a half cosine to 0 at fc.
double passWeight(double f, double fc)
{
    const double knee = fc / 2.0;
    if (f <= knee)
        return 1.0;
    if (f >= fc)
        return 0.0;
    return 0.5 * (1.0 + std::cos(std::numbers::pi * (f - knee) / knee));
}

}  // namespace zylmath_fft_smooth

extern "C" uint16_t matFFTSmooth(const double* source, uint32_t n, double* target, uint16_t kind,
                                 double* /*unused1*/, double* /*unused2*/, double* /*unused3*/)
{
    using zylmath_fft::AlignedArray;
    if (source == nullptr || target == nullptr || n == 0 || kind < 1 || kind > 4)
        return MAT_BAD_ARGUMENT;
    const size_t padded = zylmath_fft::nextPowerOfTwo(n);
    if (padded > zylmath_fft::kMaxLength)
        return MAT_BAD_ARGUMENT;
    AlignedArray<double> series(padded);
    AlignedArray<zylmath_fft::Complex> half(padded / 2 + 1);
    if (series.data() == nullptr || half.data() == nullptr)
        return MAT_NO_MEMORY;
    std::copy(source, source + n, series.data());
    std::fill(series.data() + n, series.data() + padded, source[n - 1]);
    if (!zylmath_fft::forwardReal(padded, series.data(), half.data()))
        return MAT_NO_MEMORY;
    const double cutoff = double(padded / 2) / double(1u << kind);
    for (size_t f = 0; f < half.size(); ++f)
        half[f] *= zylmath_fft_smooth::passWeight(double(f), cutoff) / double(padded);
    if (!zylmath_fft::inverseReal(padded, half.data(), series.data()))
        return MAT_NO_MEMORY;
    std::copy(series.data(), series.data() + n, target);
    return MAT_OK;
}
