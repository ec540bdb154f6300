// The product sums dominate the search's time: their row loop is built for
// processors with and without AVX2 (chosen at load time), and the file is
// compiled with the vectoriser at full strength (pixutil/CMakeLists.txt),
// so that the 16-bit pairs go through the multiply-add instructions.
#include "pattern_search_products.h"

#include <algorithm>

namespace pixutil {
namespace {

// 32768 products of two bytes stay below 2^31.
constexpr int kChunk = 32768;

__attribute__((target_clones("avx2", "default"))) int64_t productRows(const int16_t* pattern, int patternStride,
                                                                      const int16_t* window, int windowStride,
                                                                      int width, int height)
{
    int64_t total = 0;
    for (int row = 0; row < height; ++row) {
        const int16_t* a = pattern + size_t(row) * size_t(patternStride);
        const int16_t* b = window + size_t(row) * size_t(windowStride);
        for (int start = 0; start < width; start += kChunk) {
            const int end = std::min(width, start + kChunk);
            int32_t sum = 0;
            for (int i = start; i < end; ++i)
                sum += int32_t(a[i]) * int32_t(b[i]);
            total += sum;
        }
    }
    return total;
}

}  // namespace

int64_t windowProducts(const WidePixels& pattern, const WidePixels& image, int x, int y)
{
    return productRows(pattern.values.data(), pattern.width, image.row(y) + x, image.width, pattern.width,
                       pattern.height);
}

WindowSums::WindowSums(const WidePixels& image)
    : m_stride(image.width + 1),
      m_sums(size_t(image.width + 1) * size_t(image.height + 1), 0),
      m_squares(m_sums.size(), 0)
{
    for (int y = 0; y < image.height; ++y) {
        const int16_t* pixels = image.row(y);
        uint64_t rowSum = 0, rowSquares = 0;
        for (int x = 0; x < image.width; ++x) {
            const uint64_t v = uint64_t(pixels[x]);
            rowSum += v;
            rowSquares += v * v;
            const size_t below = size_t(y + 1) * size_t(m_stride) + size_t(x + 1);
            m_sums[below] = m_sums[below - size_t(m_stride)] + rowSum;
            m_squares[below] = m_squares[below - size_t(m_stride)] + rowSquares;
        }
    }
}

void WindowSums::window(int x, int y, int width, int height, uint64_t* sum, uint64_t* squares) const
{
    const int right = x + width, bottom = y + height;
    *sum = at(m_sums, right, bottom) - at(m_sums, x, bottom) - at(m_sums, right, y) + at(m_sums, x, y);
    *squares = at(m_squares, right, bottom) - at(m_squares, x, bottom) - at(m_squares, right, y) + at(m_squares, x, y);
}

}  // namespace pixutil
