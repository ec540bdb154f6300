// The rank filter over the 3 × 3 square for one- and two-byte values: the
// nine values of each pixel go through a sorting network, a whole row at a
// time so that the compiler turns the minimum and maximum steps into vector
// instructions. Same result as the sliding histogram, many times faster for
// the most common neighbourhood.
#include "neighbourhood.h"

#include "parallel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

namespace kpx {
namespace rank_square3_local {

// Compare-exchange pairs that sort nine values (25 steps).
constexpr int kNetwork[25][2] = {{0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7},
                                 {0, 3}, {3, 6}, {0, 3}, {1, 4}, {4, 7}, {1, 4}, {2, 5}, {5, 8}, {2, 5},
                                 {1, 3}, {5, 7}, {2, 6}, {4, 6}, {2, 4}, {2, 3}, {5, 6}};

// Row y of the channel with one repeated edge value at each end.
template <class T>
void paddedRow(const ChannelGrid& grid, int y, T* row)
{
    if (grid.pixelStride == int(sizeof(T)) && grid.bytes == int(sizeof(T)))
        std::memcpy(row + 1, grid.at(0, y), size_t(grid.width) * sizeof(T));  // little-endian values
    else
        for (int x = 0; x < grid.width; ++x)
            row[x + 1] = T(grid.get(x, y));
    row[0] = row[1];
    row[grid.width + 1] = row[grid.width];
}

template <class T>
void putRow(const ChannelGrid& out, int y, const T* values)
{
    if (out.pixelStride == int(sizeof(T)) && out.bytes == int(sizeof(T)))
        std::memcpy(out.at(0, y), values, size_t(out.width) * sizeof(T));  // little-endian values
    else
        for (int x = 0; x < out.width; ++x)
            out.set(x, y, values[x]);
}

// By value, so that the compiler sees plain minimum and maximum steps.
template <class T>
T smaller(T a, T b)
{
    return a < b ? a : b;
}

template <class T>
T larger(T a, T b)
{
    return a < b ? b : a;
}

template <class T>
T median3(T a, T b, T c)
{
    return larger(smaller(a, b), smaller(larger(a, b), c));
}

// The median (rank 4) of one row from its three neighbour rows of `width`
// values: each column of three is sorted once and serves three pixels; the
// median of the nine is the median of the largest of the three smallest,
// the median of the middles and the smallest of the three largest. The
// sorted columns are padded with the edge columns.
template <class T>
[[gnu::always_inline]] inline void medianRow(const T* __restrict a, const T* __restrict b, const T* __restrict c,
                                             T* __restrict lo, T* __restrict mid, T* __restrict hi,
                                             T* __restrict target, size_t width)
{
    for (size_t i = 0; i < width; ++i) {
        const T first = smaller(a[i], b[i]), second = larger(a[i], b[i]);
        lo[i + 1] = smaller(first, c[i]);
        hi[i + 1] = larger(second, c[i]);
        mid[i + 1] = larger(first, smaller(second, c[i]));
    }
    for (T* sorted : {lo, mid, hi}) {
        sorted[0] = sorted[1];
        sorted[width + 1] = sorted[width];
    }
    for (size_t x = 0; x < width; ++x) {
        const T largestLow = larger(larger(lo[x], lo[x + 1]), lo[x + 2]);
        const T smallestHigh = smaller(smaller(hi[x], hi[x + 1]), hi[x + 2]);
        target[x] = median3(largestLow, median3(mid[x], mid[x + 1], mid[x + 2]), smallestHigh);
    }
}

// Built for wider vector units too; the processor picks at load time.
__attribute__((target_clones("avx2", "default"))) void medianRow8(const uint8_t* a, const uint8_t* b,
                                                                  const uint8_t* c, uint8_t* lo, uint8_t* mid,
                                                                  uint8_t* hi, uint8_t* target, size_t width)
{
    medianRow(a, b, c, lo, mid, hi, target, width);
}

__attribute__((target_clones("avx2", "default"))) void medianRow16(const uint16_t* a, const uint16_t* b,
                                                                   const uint16_t* c, uint16_t* lo, uint16_t* mid,
                                                                   uint16_t* hi, uint16_t* target, size_t width)
{
    medianRow(a, b, c, lo, mid, hi, target, width);
}

// Whether the grid's rows are arrays of T (a grey image's pixels).
template <class T>
bool plainRows(const ChannelGrid& grid)
{
    return grid.pixelStride == int(sizeof(T)) && grid.bytes == int(sizeof(T)) &&
           reinterpret_cast<uintptr_t>(grid.origin) % alignof(T) == 0 && grid.rowStride % alignof(T) == 0;
}

template <class T>
bool medianRows(const ChannelGrid& grid, int begin, int end, const ChannelGrid& out)
{
    const size_t width = size_t(grid.width);
    const bool plainIn = plainRows<T>(grid), plainOut = plainRows<T>(out);
    std::array<std::vector<T>, 3> copies;  // rows y - 1, y and y + 1 in turn, when not plain
    std::vector<T> low(width + 2), middle(width + 2), high(width + 2), result(plainOut ? 0 : width);
    for (auto& r : copies)
        r.resize(plainIn ? 0 : width);
    // Row y's values, clamped to the image.
    auto rowAt = [&](int y) -> const T* {
        const int clamped = std::clamp(y, 0, grid.height - 1);
        if (plainIn)
            return reinterpret_cast<const T*>(grid.at(0, clamped));
        return copies[size_t((y + 3) % 3)].data();
    };
    if (!plainIn)
        for (int y = begin - 1; y <= begin; ++y)
            for (int x = 0; x < grid.width; ++x)
                copies[size_t((y + 3) % 3)][size_t(x)] = T(grid.get(x, std::clamp(y, 0, grid.height - 1)));
    for (int y = begin; y < end; ++y) {
        if (!plainIn)
            for (int x = 0; x < grid.width; ++x)
                copies[size_t((y + 4) % 3)][size_t(x)] = T(grid.get(x, std::min(y + 1, grid.height - 1)));
        T* target = plainOut ? reinterpret_cast<T*>(out.at(0, y)) : result.data();
        if constexpr (sizeof(T) == 1)
            medianRow8(rowAt(y - 1), rowAt(y), rowAt(y + 1), low.data(), middle.data(), high.data(), target, width);
        else
            medianRow16(rowAt(y - 1), rowAt(y), rowAt(y + 1), low.data(), middle.data(), high.data(), target, width);
        if (!plainOut)
            putRow(out, y, result.data());
    }
    return true;
}

template <class T>
bool filterRows(const ChannelGrid& grid, uint32_t k, int begin, int end, const ChannelGrid& out)
{
    if (k == 4)
        return medianRows<T>(grid, begin, end, out);
    const size_t width = size_t(grid.width);
    std::array<std::vector<T>, 3> rows;
    std::array<std::vector<T>, 9> lanes;
    for (auto& r : rows)
        r.resize(width + 2);
    for (auto& l : lanes)
        l.resize(width);
    for (int y = begin; y < end; ++y) {
        for (int r = 0; r < 3; ++r)
            paddedRow(grid, std::clamp(y - 1 + r, 0, grid.height - 1), rows[size_t(r)].data());
        for (size_t lane = 0; lane < 9; ++lane)
            std::copy_n(rows[lane / 3].data() + lane % 3, width, lanes[lane].data());
        for (const auto& step : kNetwork) {
            T* a = lanes[size_t(step[0])].data();
            T* b = lanes[size_t(step[1])].data();
            for (size_t x = 0; x < width; ++x) {
                const T low = std::min(a[x], b[x]);
                b[x] = std::max(a[x], b[x]);
                a[x] = low;
            }
        }
        putRow(out, y, lanes[k].data());
    }
    return true;
}

}  // namespace rank_square3_local

bool isSquare3(const Footprint& footprint)
{
    return footprint.reach == 1 && footprint.count == 9;
}

bool rankSquare3(const ChannelGrid& grid, uint32_t k, const ChannelGrid& out)
{
    if (k > 8 || (grid.bytes != 1 && grid.bytes != 2))
        return false;
    return forEachRowBand(grid.height, 60LL * grid.width, [&](int begin, int end) {
        try {
            return grid.bytes == 1 ? rank_square3_local::filterRows<uint8_t>(grid, k, begin, end, out)
                                   : rank_square3_local::filterRows<uint16_t>(grid, k, begin, end, out);
        } catch (const std::bad_alloc&) {
            return false;
        }
    });
}

}  // namespace kpx
