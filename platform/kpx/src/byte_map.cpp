// Byte tables applied run by run or entry by entry.
#include "byte_map.h"

#include <array>
#include <cstring>

namespace kpx {

ByteMap::ByteMap(const uint8_t table[256])
{
    std::memcpy(table_, table, sizeof table_);
    base_ = table_[0];
    int runs = 0;
    for (int v = 0; v < 256;) {
        int end = v;
        while (end + 1 < 256 && table_[end + 1] == table_[v])
            ++end;
        if (table_[v] != base_) {
            if (runs == kMostRuns)
                return;  // runs_ stays -1
            first_[runs] = uint8_t(v);
            span_[runs] = uint8_t(end - v);
            value_[runs] = table_[v];
            ++runs;
        }
        v = end + 1;
    }
    runs_ = runs;
}

namespace byte_map_local {

// Every value through N runs at once: one pass that the compiler unrolls
// over the runs and turns into vector instructions. Each result depends on
// its own value only, so the destination may be the source.
template <int N>
[[gnu::always_inline]] inline void applyRuns(const uint8_t* s, uint8_t* d, size_t count, uint8_t base,
                                             const uint8_t* first, const uint8_t* span, const uint8_t* value)
{
    std::array<uint8_t, N> f{}, w{}, v{};
    for (int r = 0; r < N; ++r) {
        f[r] = first[r];
        w[r] = span[r];
        v[r] = value[r];
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t x = s[i];
        uint8_t out = base;
        for (int r = 0; r < N; ++r)
            out = uint8_t(x - f[r]) <= w[r] ? v[r] : out;
        d[i] = out;
    }
}

// Every value through `runs` runs (0 to 8), built for wider vector units
// too; the processor picks at load time.
__attribute__((target_clones("avx2", "default"))) void applyAnyRuns(const uint8_t* s, uint8_t* d, size_t count,
                                                                    int runs, uint8_t base, const uint8_t* f,
                                                                    const uint8_t* w, const uint8_t* v)
{
    switch (runs) {
    case 0: applyRuns<0>(s, d, count, base, f, w, v); return;
    case 1: applyRuns<1>(s, d, count, base, f, w, v); return;
    case 2: applyRuns<2>(s, d, count, base, f, w, v); return;
    case 3: applyRuns<3>(s, d, count, base, f, w, v); return;
    case 4: applyRuns<4>(s, d, count, base, f, w, v); return;
    case 5: applyRuns<5>(s, d, count, base, f, w, v); return;
    case 6: applyRuns<6>(s, d, count, base, f, w, v); return;
    case 7: applyRuns<7>(s, d, count, base, f, w, v); return;
    default: applyRuns<8>(s, d, count, base, f, w, v); return;
    }
}

}  // namespace byte_map_local

void ByteMap::apply(const uint8_t* s, uint8_t* d, size_t count) const
{
    // A destination that overlaps the source elsewhere reads what it wrote,
    // entry by entry.
    const bool shifted = s != d && s < d + count && d < s + count;
    if (runs_ < 0 || shifted) {
        for (size_t i = 0; i < count; ++i)
            d[i] = table_[s[i]];
        return;
    }
    byte_map_local::applyAnyRuns(s, d, count, runs_, base_, first_, span_, value_);
}

}  // namespace kpx
