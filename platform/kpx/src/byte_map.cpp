// Byte tables applied run by run or entry by entry.
#include "byte_map.h"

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
void applyRuns(const uint8_t* s, uint8_t* d, size_t count, uint8_t base, const uint8_t* first, const uint8_t* span,
               const uint8_t* value)
{
    uint8_t f[N], w[N], v[N];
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

}  // namespace byte_map_local

void ByteMap::apply(const uint8_t* s, uint8_t* d, size_t count) const
{
    namespace local = byte_map_local;
    // A destination that overlaps the source elsewhere reads what it wrote,
    // entry by entry.
    const bool shifted = s != d && s < d + count && d < s + count;
    const uint8_t* f = first_;
    const uint8_t* w = span_;
    const uint8_t* v = value_;
    switch (shifted ? -1 : runs_) {
    case 0: local::applyRuns<0>(s, d, count, base_, f, w, v); return;
    case 1: local::applyRuns<1>(s, d, count, base_, f, w, v); return;
    case 2: local::applyRuns<2>(s, d, count, base_, f, w, v); return;
    case 3: local::applyRuns<3>(s, d, count, base_, f, w, v); return;
    case 4: local::applyRuns<4>(s, d, count, base_, f, w, v); return;
    case 5: local::applyRuns<5>(s, d, count, base_, f, w, v); return;
    case 6: local::applyRuns<6>(s, d, count, base_, f, w, v); return;
    case 7: local::applyRuns<7>(s, d, count, base_, f, w, v); return;
    case 8: local::applyRuns<8>(s, d, count, base_, f, w, v); return;
    default:
        for (size_t i = 0; i < count; ++i)
            d[i] = table_[s[i]];
        return;
    }
}

}  // namespace kpx
