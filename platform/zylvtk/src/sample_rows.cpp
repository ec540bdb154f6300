// The blur's inner loops, in a version for processors with AVX2
// beside the plain one.
#include "sample_rows.h"

#include <algorithm>

#define ZYLVTK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))

namespace zylvtk {
namespace {

// Eight floats at once: one register of the widest vectors (two of the
// plain ones).
typedef float Lanes __attribute__((vector_size(32)));
constexpr size_t kLanes = sizeof(Lanes) / sizeof(float);

inline __attribute__((always_inline)) Lanes load(const float* p)
{
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline __attribute__((always_inline)) void store(float* p, Lanes v) { __builtin_memcpy(p, &v, sizeof v); }

template <typename Sample>
inline void narrowTo(Sample* __restrict out, const float* __restrict in, size_t n)
{
    constexpr float kLargest = float(Sample(~Sample(0)));
    for (size_t i = 0; i < n; ++i) out[i] = Sample(int(std::min(kLargest, in[i] + 0.5f)));
}

}  // namespace

ZYLVTK_VECTOR_CLONES
void symmetricSum(float* __restrict out, const float* centre, const float* const* before, const float* const* after,
                  const float* weights, int radius, size_t n)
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
