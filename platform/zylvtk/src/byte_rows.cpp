// The fixed-point loops of byte_rows.h: 32 samples a step in two AVX2
// registers of sixteen 16-bit lanes, the rest (and processors without
// AVX2) in plain code on the same formulas, so that every processor gives
// the same bytes.
#include "byte_rows.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace zylvtk {
namespace {

// Weights are in units of 2^-16, so dropping 16 bits of a product returns it to the scale of the
// sample.
constexpr int kWeightBits = 16;

// The high half of a product of two 16-bit numbers.
inline uint16_t highHalf(uint32_t a, uint32_t b) { return uint16_t((a * b) >> kWeightBits); }

// What the row sum adds before its last shift: a half for rounding and the
// mean loss of the 2 (r + 1) products behind each result.
uint16_t roundingOf(int radius) { return uint16_t((1 << (kColumnFractionBits - 1)) + radius + 1); }

// The rows array holds 2 * radius + 1 pointers with the centre row in the middle. The start index
// lets the AVX2 version hand over just its leftover samples.
void plainColumnSum(uint16_t* out, const uint8_t* const* rows, const uint16_t* weights, int radius, size_t from,
                    size_t n)
{
    for (size_t i = from; i < n; ++i) {
        uint16_t sum = highHalf(uint32_t(rows[radius][i]) << kColumnFractionBits, weights[0]);
        for (int k = 1; k <= radius; ++k) {
            // Rows at equal distance share a weight, so they are added first. This needs one
            // product, and loses one fraction, per pair; two bytes add up to at most 510.
            const uint32_t pair = uint32_t(rows[radius - k][i]) + rows[radius + k][i];
            sum = uint16_t(sum + highHalf(pair << kColumnFractionBits, weights[k]));
        }
        out[i] = sum;
    }
}

// Neighbours lie k * step samples away, so a step of 3 keeps the channels of an RGB row apart. The
// caller must provide radius * step readable samples before the centre pointer and after its n
// samples.
void plainRowSum(uint8_t* out, const uint16_t* centre, size_t step, const uint16_t* weights, int radius, size_t from,
                 size_t n)
{
    const uint16_t rounding = roundingOf(radius);
    for (size_t i = from; i < n; ++i) {
        uint16_t sum = highHalf(centre[i], weights[0]);
        for (int k = 1; k <= radius; ++k) {
            const size_t offset = size_t(k) * step;
            // The casts to 16 bits repeat the arithmetic of the vector lanes, which keeps both
            // versions on the same results.
            sum = uint16_t(sum + highHalf(uint16_t(centre[i - offset] + centre[i + offset]), weights[k]));
        }
        out[i] = uint8_t(std::min(255, (sum + rounding) >> kColumnFractionBits));
    }
}

__attribute__((target("avx2"))) inline __m256i widenedBytes(const uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

__attribute__((target("avx2"))) inline __m256i lanes16(const uint16_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) void avx2ColumnSum(uint16_t* out, const uint8_t* const* rows,
                                                   const uint16_t* weights, int radius, size_t n)
{
    size_t i = 0;
    // Only full blocks of 32 are taken, so nothing beyond n is read or written. With n = 70 two
    // blocks cover 64 samples and the plain loop does the last 6.
    for (; i + 32 <= n; i += 32) {
        // The cast to short only satisfies the intrinsic's signature: the bits are kept, and the
        // unsigned multiply reads weights above 32767 correctly.
        const __m256i centreWeight = _mm256_set1_epi16(short(weights[0]));
        const uint8_t* centre = rows[radius] + i;
        __m256i low = _mm256_mulhi_epu16(_mm256_slli_epi16(widenedBytes(centre), kColumnFractionBits), centreWeight);
        __m256i high =
            _mm256_mulhi_epu16(_mm256_slli_epi16(widenedBytes(centre + 16), kColumnFractionBits), centreWeight);
        for (int k = 1; k <= radius; ++k) {
            const __m256i weight = _mm256_set1_epi16(short(weights[k]));
            const uint8_t* above = rows[radius - k] + i;
            const uint8_t* below = rows[radius + k] + i;
            const __m256i lowPair = _mm256_add_epi16(widenedBytes(above), widenedBytes(below));
            const __m256i highPair = _mm256_add_epi16(widenedBytes(above + 16), widenedBytes(below + 16));
            low = _mm256_add_epi16(low, _mm256_mulhi_epu16(_mm256_slli_epi16(lowPair, kColumnFractionBits), weight));
            high =
                _mm256_add_epi16(high, _mm256_mulhi_epu16(_mm256_slli_epi16(highPair, kColumnFractionBits), weight));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), high);
    }
    plainColumnSum(out, rows, weights, radius, i, n);
}

__attribute__((target("avx2"))) void avx2RowSum(uint8_t* out, const uint16_t* centre, size_t step,
                                                const uint16_t* weights, int radius, size_t n)
{
    const __m256i rounding = _mm256_set1_epi16(short(roundingOf(radius)));
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i centreWeight = _mm256_set1_epi16(short(weights[0]));
        const uint16_t* at = centre + i;
        __m256i low = _mm256_mulhi_epu16(lanes16(at), centreWeight);
        __m256i high = _mm256_mulhi_epu16(lanes16(at + 16), centreWeight);
        for (int k = 1; k <= radius; ++k) {
            const __m256i weight = _mm256_set1_epi16(short(weights[k]));
            const size_t offset = size_t(k) * step;
            const __m256i lowPair = _mm256_add_epi16(lanes16(at - offset), lanes16(at + offset));
            const __m256i highPair = _mm256_add_epi16(lanes16(at + 16 - offset), lanes16(at + 16 + offset));
            low = _mm256_add_epi16(low, _mm256_mulhi_epu16(lowPair, weight));
            high = _mm256_add_epi16(high, _mm256_mulhi_epu16(highPair, weight));
        }
        // After the shift the lanes are below 32768, so the pack, which reads them as signed,
        // clamps to 255 just like the plain loop's min.
        low = _mm256_srli_epi16(_mm256_add_epi16(low, rounding), kColumnFractionBits);
        high = _mm256_srli_epi16(_mm256_add_epi16(high, rounding), kColumnFractionBits);
        // The pack works within each 128-bit half; the permutation puts
        // the four quarters back in order.
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    }
    plainRowSum(out, centre, step, weights, radius, i, n);
}

// Determined once during static initialisation, with the explicit init call first because the
// processor data may not be set up that early.
const bool g_byteRowsHaveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}();

}  // namespace

// Takes the centre weight and one side of the kernel, and needs at least the centre. The centre is
// not rounded itself but gets what the others leave of 65536, so rounding errors cannot shift the
// brightness: 0.5 and 0.25 become 32768 and 16384, and 32768 + 2 * 16384 = 65536.
std::vector<uint16_t> fixedWeights(const std::vector<float>& weights)
{
    std::vector<uint16_t> fixed(weights.size());
    long others = 0;
    for (size_t k = 1; k < weights.size(); ++k) {
        // A weight beside the centre is at most a half.
        fixed[k] = uint16_t(std::lround(double(weights[k]) * (1 << kWeightBits)));
        others += 2L * fixed[k];
    }
    // If all the side weights round to 0, the centre would be 65536, which 16 bits cannot hold, so
    // it is limited to 65535.
    fixed[0] = uint16_t(std::clamp((1L << kWeightBits) - others, 0L, 65535L));
    return fixed;
}

void columnSum(uint16_t* out, const uint8_t* const* rows, const uint16_t* weights, int radius, size_t n)
{
    if (g_byteRowsHaveAvx2)
        avx2ColumnSum(out, rows, weights, radius, n);
    else
        plainColumnSum(out, rows, weights, radius, 0, n);
}

void rowSum(uint8_t* out, const uint16_t* centre, size_t step, const uint16_t* weights, int radius, size_t n)
{
    if (g_byteRowsHaveAvx2)
        avx2RowSum(out, centre, step, weights, radius, n);
    else
        plainRowSum(out, centre, step, weights, radius, 0, n);
}

}  // namespace zylvtk
