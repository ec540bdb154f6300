#pragma once
// The inner loops of the blur of 8-bit samples in fixed point, each built
// for AVX2 where the processor has it (chosen once, when the library
// loads) beside a plain version that computes the same numbers.
//
// Weights are in units of 2^-16. The columns are blurred first, into
// 16-bit samples with 7 fraction bits; the rows of those then give the
// 8-bit results. Every product is cut to its units (the high half of a
// 16 x 16-bit product), which loses under one unit a product: the rounding
// of the results adds back the mean of what the products lost.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zylvtk {

// The fraction bits of the samples between the passes.
inline constexpr int kColumnFractionBits = 7;

// The largest radius blurred this way: the products' losses and the
// weights' rounding stay far below half a grey level up to it.
inline constexpr int kMostFixedRadius = 16;

// The weights of the offsets 0 to r (summing to 1 over -r to r) in units
// of 2^-16; the centre's takes what the others' rounding left, so that the
// sum over -r to r is at most 2^16.
std::vector<uint16_t> fixedWeights(const std::vector<float>& weights);

// out[i] = Σ high(s_k × 2^7, weights[k]) over k = 0 to radius, for i below
// n, where s_0 = rows[radius][i] and s_k = rows[radius - k][i] +
// rows[radius + k][i]: the 2r + 1 rows around an output row blurred
// across.
void columnSum(uint16_t* out, const uint8_t* const* rows, const uint16_t* weights, int radius, size_t n);

// out[i] = (Σ high(t_k, weights[k]) + 2^6 + radius + 1) / 2^7, cut to
// 255, where t_0 = centre[i] and t_k = centre[i - k × step] + centre[i +
// k × step]: a row of column sums blurred along (step samples a pixel),
// rounded half up.
void rowSum(uint8_t* out, const uint16_t* centre, size_t step, const uint16_t* weights, int radius, size_t n);

}  // namespace zylvtk
