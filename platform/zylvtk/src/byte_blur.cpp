// The 8-bit blur, one output row at a time: the 2r + 1 source rows around
// it (still in the cache from the row before) blurred across into a row
// of 16-bit column sums, widened by r pixels on each side, which is then
// blurred along into the destination's row. Nothing is converted to
// floating point.
#include "byte_blur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "byte_rows.h"
#include "row_chunks.h"

namespace zylvtk {
namespace {

class ByteRowsBlur {
public:
    explicit ByteRowsBlur(const SeparableBlur& blur)
        : m_blur(blur),
          m_radius(int(blur.weights.size()) - 1),
          m_channels(size_t(blur.channels)),
          m_width(int(blur.sourceArea.right - blur.sourceArea.left + 1)),
          m_from(int(blur.sourceArea.left) - m_radius),
          m_firstReached(std::max(0, m_from)),
          m_endReached(std::min(blur.sourceWidth, int(blur.sourceArea.right) + 1 + m_radius)),
          m_weights(fixedWeights(blur.weights)),
          m_columns(size_t(m_width + 2 * m_radius) * m_channels),
          m_rows(size_t(2 * m_radius + 1))
    {
    }

    // Output rows first to end - 1 of the area.
    void run(int first, int end)
    {
        const size_t c = m_channels;
        uint16_t* reached = m_columns.data() + size_t(m_firstReached - m_from) * c;
        const size_t reachedSamples = size_t(m_endReached - m_firstReached) * c;
        const size_t before = size_t(m_firstReached - m_from);
        const size_t after = size_t(m_from + m_width + 2 * m_radius - m_endReached);
        for (int y = first; y < end; ++y) {
            const int centre = int(m_blur.sourceArea.top) + y;
            for (int j = 0; j <= 2 * m_radius; ++j) {
                const int row = std::clamp(centre - m_radius + j, 0, m_blur.sourceHeight - 1);
                m_rows[size_t(j)] = m_blur.sourceRows[row] + size_t(m_firstReached) * c;
            }
            columnSum(reached, m_rows.data(), m_weights.data(), m_radius, reachedSamples);
            // Columns beyond the image have the sums of its edge columns.
            for (size_t x = 0; x < before; ++x)
                std::memcpy(m_columns.data() + x * c, reached, c * sizeof(uint16_t));
            const uint16_t* last = reached + reachedSamples - c;
            for (size_t x = 0; x < after; ++x)
                std::memcpy(reached + reachedSamples + x * c, last, c * sizeof(uint16_t));
            BYTE* out = m_blur.destinationRows[m_blur.destinationCorner.y + y] + size_t(m_blur.destinationCorner.x) * c;
            rowSum(out, m_columns.data() + size_t(m_radius) * c, c, m_weights.data(), m_radius, size_t(m_width) * c);
        }
    }

private:
    const SeparableBlur& m_blur;
    const int m_radius;
    const size_t m_channels;
    const int m_width;
    const int m_from;                        // the source column of the first column sum
    const int m_firstReached, m_endReached;  // the source columns within reach of the area
    const std::vector<uint16_t> m_weights;
    std::vector<uint16_t> m_columns;
    std::vector<const uint8_t*> m_rows;  // the rows around the output row, from its first reached column
};

}  // namespace

bool runByteBlur(const SeparableBlur& blur)
{
    const int radius = int(blur.weights.size()) - 1;
    const int rows = int(blur.sourceArea.bottom - blur.sourceArea.top + 1);
    const long long samples = (blur.sourceArea.right - blur.sourceArea.left + 1LL) * blur.channels;
    return forEachRowChunkOn<ByteRowsBlur>(blur, rows, kLeastChunkRows, samples * (radius + 1) * 2,
                                           kLeastThreadedSteps);
}

}  // namespace zylvtk
