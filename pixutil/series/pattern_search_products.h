#pragma once
// The integer sums of the pattern search: the sum of products of the
// pattern and a window of the search image, and the sums of a window.
// All sums are exact integers.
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

// The sums run on the processor's AVX2 where it has it, else on plain
// loops. `useAvx2Sums(false)` switches to the plain loops, so that one
// machine can check both; the answer says whether AVX2 is in use now.
bool useAvx2Sums(bool wanted);

// Sum over the pattern's pixels of pattern x window, the window's top-left
// corner at (x, y) of the image. The window must lie inside the image.
int64_t windowProducts(const WidePixels& pattern, const WidePixels& image, int x, int y);
// The same for four windows at once, whose corners are (x + i dx, y + i dy)
// for i = 0 .. 3: each pattern value is loaded once for the four.
void fourWindowProducts(const WidePixels& pattern, const WidePixels& image, int x, int y, int dx, int dy,
                        int64_t products[4]);

// Sum and sum of squares of the width x height window at (x, y) of the
// image; also serves for the edges of a window that moves by one pixel.
void windowSums(const WidePixels& image, int x, int y, int width, int height, uint64_t* sum, uint64_t* squares);

// The window sums of the positions along one line (a side of a ring):
// edge sums across the line, summed up, so that every window on the line
// costs two subtractions.
class LineSums {
public:
    // Windows of width x height whose top-left corners lie on row `fixed`
    // at the columns from .. to (along a row), or on column `fixed` at the
    // rows from .. to; all inside the image.
    void Prepare(const WidePixels& image, bool alongRow, int fixed, int from, int to, int width, int height);
    // Sum and sum of squares of the window at `position` (its column along
    // a row, its row along a column).
    void At(int position, uint64_t* sum, uint64_t* squares) const
    {
        const size_t i = size_t(position - m_from), end = i + size_t(m_length);
        *sum = m_sums[end] - m_sums[i];
        *squares = m_squares[end] - m_squares[i];
    }

private:
    int m_from = 0;
    int m_length = 0;  // the window's extent along the line
    std::vector<uint32_t> m_edgeSums;
    std::vector<uint32_t> m_edgeSquares;
    std::vector<uint64_t> m_sums;  // running totals of the edge sums, from 0
    std::vector<uint64_t> m_squares;
};

}  // namespace pixutil
