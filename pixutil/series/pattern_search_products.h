#pragma once
// The integer sums of the pattern search: the sum of products of the
// pattern and a window of the search image, and the window sums of the
// search image from summed-area tables. All sums are exact integers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixutil {

// Pixels widened to 16 bits, row after row, so that the product sums run
// on the processor's multiply-add of 16-bit pairs.
struct WidePixels {
    std::vector<int16_t> values;
    int width = 0;
    int height = 0;

    const int16_t* row(int y) const { return values.data() + size_t(y) * size_t(width); }
};

// Sum over the pattern's pixels of pattern x window, the window's top-left
// corner at (x, y) of the image. The window must lie inside the image.
int64_t windowProducts(const WidePixels& pattern, const WidePixels& image, int x, int y);

// Summed-area tables of the values and of their squares: the sums of any
// window in constant time.
class WindowSums {
public:
    explicit WindowSums(const WidePixels& image);
    // Sum and sum of squares of the width x height window at (x, y).
    void window(int x, int y, int width, int height, uint64_t* sum, uint64_t* squares) const;

private:
    uint64_t at(const std::vector<uint64_t>& table, int x, int y) const
    {
        return table[size_t(y) * size_t(m_stride) + size_t(x)];
    }

    int m_stride;
    std::vector<uint64_t> m_sums;
    std::vector<uint64_t> m_squares;
};

}  // namespace pixutil
