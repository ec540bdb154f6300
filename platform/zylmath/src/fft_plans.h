#pragma once
// Real transforms on FFTW for zylmath's routines. A plan is made once per
// length and direction and kept for the life of the process; planning is
// serialised (FFTW's planner is not thread-safe), running plans is not.

#include <fftw3.h>

#include <complex>
#include <cstddef>

namespace zylmath_fft {

// Memory aligned as FFTW's plans expect; freed with the object. data() is
// null when the allocation failed.
template <typename T>
class AlignedArray {
public:
    explicit AlignedArray(size_t count)
        : data_(static_cast<T*>(fftw_malloc(count * sizeof(T)))), count_(count)
    {
    }
    ~AlignedArray() { fftw_free(data_); }
    AlignedArray(const AlignedArray&) = delete;
    AlignedArray& operator=(const AlignedArray&) = delete;

    T* data() const { return data_; }
    size_t size() const { return count_; }
    T& operator[](size_t i) const { return data_[i]; }

private:
    T* data_;
    size_t count_;
};

using Complex = std::complex<double>;

// The longest transform: FFTW counts in int.
constexpr size_t kMaxLength = 0x7FFFFFFF;

// X[k] = sum input[j] exp(-2 pi i j k / n) for k = 0..n/2 (n/2 + 1 values);
// the rest follow as conj(X[n - k]). `input` may have any alignment and is
// not changed; halfSpectrum must come from an AlignedArray. False when no
// plan or memory could be had.
bool forwardReal(size_t n, const double* input, Complex* halfSpectrum);

// The real series of length n whose transform has the given lower half,
// times n (FFTW's unnormalised inverse). Both arrays must come from
// AlignedArrays; the half spectrum is overwritten. False when no plan could
// be made.
bool inverseReal(size_t n, Complex* halfSpectrum, double* output);

// The smallest power of two >= n.
size_t nextPowerOfTwo(size_t n);

}  // namespace zylmath_fft
