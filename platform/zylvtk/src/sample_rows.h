#pragma once
// The inner loops of the separable blur over whole rows of samples, each
// built for the processor's widest vectors where it has them (the choice
// is made once, when the library loads).
#include <cstddef>
#include <cstdint>

namespace zylvtk {

// out[i] = weights[0] × centre[i] + Σ weights[k] × (before[k - 1][i] +
// after[k - 1][i]) over k = 1 to radius, for i below n: a symmetric kernel
// applied across rows (before and after are rows above and below) or along
// one (centre shifted by whole pixels). `out` is no other row.
void symmetricSum(float* out, const float* centre, const float* const* before, const float* const* after,
                  const float* weights, int radius, size_t n);

// Samples to floats, and floats rounded half up (they are never negative)
// and cut to the samples' range.
void widen(float* out, const uint8_t* in, size_t n);
void widen(float* out, const uint16_t* in, size_t n);
void narrow(uint8_t* out, const float* in, size_t n);
void narrow(uint16_t* out, const float* in, size_t n);

}  // namespace zylvtk
