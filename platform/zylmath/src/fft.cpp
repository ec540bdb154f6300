// The forward transform of a real series and its representations.

#include "zylmath/zylmath.h"

#include "fft_plans.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

extern "C" uint16_t matFFT(const double* input, uint32_t n, double* re, double* im)
{
    if (input == nullptr || re == nullptr || im == nullptr || n == 0 ||
        n > zylmath_fft::kMaxLength)
        return MAT_BAD_ARGUMENT;
    zylmath_fft::AlignedArray<zylmath_fft::Complex> half(n / 2 + 1);
    if (half.data() == nullptr || !zylmath_fft::forwardReal(n, input, half.data()))
        return MAT_NO_MEMORY;
    for (uint32_t k = 0; k <= n / 2; ++k) {
        re[k] = half[k].real();
        im[k] = half[k].imag();
    }
    // A real series has a conjugate-symmetric transform.
    for (uint32_t k = n / 2 + 1; k < n; ++k) {
        re[k] = half[n - k].real();
        im[k] = -half[n - k].imag();
    }
    return MAT_OK;
}

namespace zylmath_fft_map {

double mapped(double re, double im, uint16_t mapping)
{
    switch (mapping) {
    case 1:
        return std::hypot(re, im);
    case 2:
        return re * re + im * im;
    case 3:
        return re;
    case 4:
        return im;
    default:
        return std::atan2(im, re);
    }
}

}  // namespace zylmath_fft_map

extern "C" uint16_t matMapFFTData(const double* re, const double* im, double* out, uint32_t n,
                                  uint16_t mapping, double* /*unused1*/, double* /*unused2*/,
                                  double* /*unused3*/)
{
    if (re == nullptr || im == nullptr || out == nullptr || n == 0 || mapping < 1 || mapping > 5)
        return MAT_BAD_ARGUMENT;
    // The shift reads positions that it has already written when out is one
    // of the inputs; the mapped values are then gathered first.
    std::vector<double> gathered;
    double* target = out;
    if (out == re || out == im) {
        try {
            gathered.resize(n);
        } catch (const std::bad_alloc&) {
            return MAT_NO_MEMORY;
        }
        target = gathered.data();
    }
    const uint32_t shift = n - n / 2;
    for (uint32_t j = 0; j < n; ++j) {
        uint32_t k = j + shift < n ? j + shift : j + shift - n;
        target[j] = zylmath_fft_map::mapped(re[k], im[k], mapping);
    }
    if (target != out)
        std::copy(gathered.begin(), gathered.end(), out);
    return MAT_OK;
}
