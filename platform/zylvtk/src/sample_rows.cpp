// The blur's inner loops. The symmetric sum, where the time goes, comes in
// a version for processors with AVX2 and FMA beside the plain one, chosen
// when the library loads; the conversions are cloned for AVX2 by the
// compiler.
#include "sample_rows.h"

#include <algorithm>

#define ZYLVTK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#define ZYLVTK_INLINE inline __attribute__((always_inline))

namespace zylvtk {
namespace {

// Eight floats at once: one register of the widest vectors (two of the
// plain ones).
typedef float Lanes __attribute__((vector_size(32)));
constexpr size_t kLanes = sizeof(Lanes) / sizeof(float);

ZYLVTK_INLINE Lanes load(const float* p)
{
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

ZYLVTK_INLINE void store(float* p, Lanes v) { __builtin_memcpy(p, &v, sizeof v); }

ZYLVTK_INLINE void sumOf(float* __restrict out, const float* centre, const float* const* before,
                         const float* const* after, const float* weights, int radius, size_t n)
{
    // Two registers of sums at a time, each kept until all 2r + 1 rows
    // are added in.
    size_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        Lanes low = weights[0] * load(centre + i);
        Lanes high = weights[0] * load(centre + i + kLanes);
        for (int k = 1; k <= radius; ++k) {
            const float* a = before[k - 1] + i;
            const float* b = after[k - 1] + i;
            low += weights[k] * (load(a) + load(b));
            high += weights[k] * (load(a + kLanes) + load(b + kLanes));
        }
        store(out + i, low);
        store(out + i + kLanes, high);
    }
    for (; i < n; ++i) {
        float sum = weights[0] * centre[i];
        for (int k = 1; k <= radius; ++k) sum += weights[k] * (before[k - 1][i] + after[k - 1][i]);
        out[i] = sum;
    }
}

__attribute__((target("avx2,fma"))) void fusedSum(float* out, const float* centre, const float* const* before,
                                                  const float* const* after, const float* weights, int radius,
                                                  size_t n)
{
    sumOf(out, centre, before, after, weights, radius, n);
}

void plainSum(float* out, const float* centre, const float* const* before, const float* const* after,
              const float* weights, int radius, size_t n)
{
    sumOf(out, centre, before, after, weights, radius, n);
}

using Sum = void (*)(float*, const float*, const float* const*, const float* const*, const float*, int, size_t);
const Sum g_sum = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? &fusedSum : &plainSum;
}();

template <typename Sample>
ZYLVTK_INLINE void narrowTo(Sample* __restrict out, const float* __restrict in, size_t n)
{
    constexpr float kLargest = float(Sample(~Sample(0)));
    for (size_t i = 0; i < n; ++i) out[i] = Sample(int(std::min(kLargest, in[i] + 0.5f)));
}

}  // namespace

void symmetricSum(float* out, const float* centre, const float* const* before, const float* const* after,
                  const float* weights, int radius, size_t n)
{
    g_sum(out, centre, before, after, weights, radius, n);
}

ZYLVTK_VECTOR_CLONES
void widen(float* __restrict out, const uint8_t* __restrict in, size_t n)
{
    for (size_t i = 0; i < n; ++i) out[i] = float(in[i]);
}

ZYLVTK_VECTOR_CLONES
void widen(float* __restrict out, const uint16_t* __restrict in, size_t n)
{
    for (size_t i = 0; i < n; ++i) out[i] = float(in[i]);
}

ZYLVTK_VECTOR_CLONES
void narrow(uint8_t* __restrict out, const float* __restrict in, size_t n) { narrowTo(out, in, n); }

ZYLVTK_VECTOR_CLONES
void narrow(uint16_t* __restrict out, const float* __restrict in, size_t n) { narrowTo(out, in, n); }

}  // namespace zylvtk
