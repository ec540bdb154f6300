// The rank filter over the 3 × 3 square for one- and two-byte values: the
// nine values of each pixel go through a sorting network, a whole row at a
// time so that the compiler turns the minimum and maximum steps into vector
// instructions. Same result as the sliding histogram, many times faster for
// the most common neighbourhood.
#include "neighbourhood.h"

#include "parallel.h"

#include <algorithm>
#include <array>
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
bool filterRows(const ChannelGrid& grid, uint32_t k, int begin, int end, std::vector<uint32_t>* out)
{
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
        const T* chosen = lanes[k].data();
        uint32_t* target = out->data() + size_t(y) * width;
        for (size_t x = 0; x < width; ++x)
            target[x] = chosen[x];
    }
    return true;
}

}  // namespace rank_square3_local

bool isSquare3(const Footprint& footprint)
{
    return footprint.reach == 1 && footprint.count == 9;
}

bool rankSquare3(const ChannelGrid& grid, uint32_t k, std::vector<uint32_t>* out)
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
