// Deconvolution of a spectrum by its zero-loss part: Fourier-log (mode 1)
// and Richardson-Lucy (mode 2). Both transform with FFTW; the second pads
// the series so that its circular convolutions act as linear ones with
// zeros beyond the ends.

#include "zylmath/zylmath.h"

#include "fft_plans.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <new>
#include <numbers>
#include <vector>

namespace zylmath_deconvolution {

using zylmath_fft::AlignedArray;
using zylmath_fft::Complex;

constexpr uint32_t kFourierLog = 1;
constexpr uint32_t kRichardsonLucy = 2;

// Distance from `peak` to where z falls to `half`, walking by `direction`,
// linearly interpolated; negative when z stays above half to the end.
double halfWidthSide(const std::vector<double>& z, int64_t peak, double half, int direction)
{
    const int64_t n = int64_t(z.size());
    for (int64_t i = peak + direction; i >= 0 && i < n; i += direction) {
        if (z[size_t(i)] <= half) {
            double above = z[size_t(i - direction)];
            double fraction = (above - half) / (above - z[size_t(i)]);
            return double(std::llabs(i - peak)) - 1.0 + fraction;
        }
    }
    return -1.0;
}

// Full width at half of z[peak]; a side without a crossing takes the other
// side's half width, and without either the width is the series' length.
double fullWidthHalfMaximum(const std::vector<double>& z, int64_t peak)
{
    const double half = z[size_t(peak)] / 2.0;
    double left = halfWidthSide(z, peak, half, -1);
    double right = halfWidthSide(z, peak, half, +1);
    if (left < 0.0 && right < 0.0)
        return double(z.size());
    if (left < 0.0)
        left = right;
    if (right < 0.0)
        right = left;
    return left + right;
}

uint16_t fourierLog(const double* v, size_t n, const std::vector<double>& z, double sumZ,
                    double width, int64_t peak, double* out)
{
    AlignedArray<Complex> spectrum(n / 2 + 1);
    AlignedArray<Complex> zeroLoss(n / 2 + 1);
    AlignedArray<double> result(n);
    if (spectrum.data() == nullptr || zeroLoss.data() == nullptr || result.data() == nullptr ||
        !zylmath_fft::forwardReal(n, v, spectrum.data()) ||
        !zylmath_fft::forwardReal(n, z.data(), zeroLoss.data()))
        return MAT_NO_MEMORY;
    // The Gaussian's transform at f cycles per channel is exp(-2 pi^2 s^2 f^2).
    const double sigma = width * fullWidthHalfMaximum(z, peak) / (2.0 * std::sqrt(2.0 * std::log(2.0)));
    const double gaussianRate = 2.0 * std::numbers::pi * std::numbers::pi * sigma * sigma;
    for (size_t f = 0; f < spectrum.size(); ++f) {
        Complex term(0.0, 0.0);
        if (std::abs(spectrum[f]) > 0.0 && std::abs(zeroLoss[f]) > 0.0) {
            double cycles = double(f) / double(n);
            double gaussian = std::exp(-gaussianRate * cycles * cycles);
            term = std::log(spectrum[f] / zeroLoss[f]) * (gaussian * sumZ / double(n));
        }
        spectrum[f] = term;
    }
    if (!zylmath_fft::inverseReal(n, spectrum.data(), result.data()))
        return MAT_NO_MEMORY;
    std::copy(result.data(), result.data() + (n - size_t(peak)), out);
    return MAT_OK;
}

// Circular convolution on the padded length with a kernel's transform (or
// its conjugate, which mirrors the kernel).
class Convolver {
public:
    Convolver(size_t length, const AlignedArray<Complex>& kernel)
        : length_(length), kernel_(kernel), half_(length / 2 + 1)
    {
    }
    bool ready() const { return half_.data() != nullptr; }

    bool apply(double* series, bool mirrored)
    {
        if (!zylmath_fft::forwardReal(length_, series, half_.data()))
            return false;
        for (size_t f = 0; f < half_.size(); ++f) {
            Complex k = mirrored ? std::conj(kernel_[f]) : kernel_[f];
            half_[f] *= k / double(length_);
        }
        return zylmath_fft::inverseReal(length_, half_.data(), series);
    }

private:
    size_t length_;
    const AlignedArray<Complex>& kernel_;
    AlignedArray<Complex> half_;
};

uint16_t richardsonLucy(const double* v, size_t n, const std::vector<double>& z, double sumZ,
                        int64_t peak, int64_t minimum, uint16_t iterations, double* out)
{
    const size_t length = zylmath_fft::nextPowerOfTwo(n + size_t(minimum));
    if (length > zylmath_fft::kMaxLength)
        return MAT_BAD_ARGUMENT;
    // The kernel with its peak at index 0: offsets below it wrap to the end.
    AlignedArray<double> kernel(length);
    AlignedArray<Complex> kernelTransform(length / 2 + 1);
    AlignedArray<double> estimate(length);
    AlignedArray<double> work(length);
    Convolver convolve(length, kernelTransform);
    if (kernel.data() == nullptr || kernelTransform.data() == nullptr ||
        estimate.data() == nullptr || work.data() == nullptr || !convolve.ready())
        return MAT_NO_MEMORY;
    std::fill(kernel.data(), kernel.data() + length, 0.0);
    for (int64_t i = 0; i <= minimum; ++i)
        kernel[size_t(i - peak + int64_t(length)) % length] = z[size_t(i)] / sumZ;
    if (!zylmath_fft::forwardReal(length, kernel.data(), kernelTransform.data()))
        return MAT_NO_MEMORY;

    std::fill(estimate.data(), estimate.data() + length, 0.0);
    std::copy(v, v + n, estimate.data());
    const double largest = *std::max_element(v, v + n);
    for (uint16_t step = 0; step < iterations; ++step) {
        std::copy(estimate.data(), estimate.data() + length, work.data());
        if (!convolve.apply(work.data(), false))
            return MAT_NO_MEMORY;
        // Where the blurred estimate is no more than rounding noise, the data
        // give no correction.
        for (size_t i = 0; i < length; ++i)
            work[i] = i < n && work[i] > 1e-12 * largest ? v[i] / work[i] : 0.0;
        if (!convolve.apply(work.data(), true))
            return MAT_NO_MEMORY;
        for (size_t i = 0; i < n; ++i)
            estimate[i] *= work[i];
    }
    std::copy(estimate.data() + peak, estimate.data() + n, out);
    return MAT_OK;
}

}  // namespace zylmath_deconvolution

extern "C" uint16_t matDeconvolution(const double* values, uint32_t n, double* out, int32_t peak,
                                     int32_t minimum, double width, uint16_t iterations,
                                     uint32_t mode)
{
    using namespace zylmath_deconvolution;
    if (values == nullptr || out == nullptr || n == 0 || n > zylmath_fft::kMaxLength ||
        peak < 0 || minimum < peak || uint32_t(minimum) >= n ||
        (mode != kFourierLog && mode != kRichardsonLucy) ||
        (mode == kFourierLog && !(width > 0.0 && std::isfinite(width))))
        return MAT_BAD_ARGUMENT;
    try {
        std::vector<double> z(values, values + minimum + 1);
        z.resize(n, 0.0);
        double sumZ = 0.0;
        for (int32_t i = 0; i <= minimum; ++i)
            sumZ += z[size_t(i)];
        if (!(sumZ > 0.0) || !(z[size_t(peak)] > 0.0))
            return MAT_NOT_POSITIVE;
        if (mode == kFourierLog)
            return fourierLog(values, n, z, sumZ, width, peak, out);
        if (std::any_of(values, values + n, [](double value) { return value < 0.0; }))
            return MAT_NOT_POSITIVE;
        return richardsonLucy(values, n, z, sumZ, peak, minimum, iterations, out);
    } catch (const std::bad_alloc&) {
        return MAT_NO_MEMORY;
    }
}
