// The separable blur in floating point, for samples of two bytes and for
// radii beyond the 8-bit path's (byte_blur.h). Each chunk of output rows
// keeps the row-blurred source rows it needs in a ring of 2r + 1 rows:
// every source row is blurred along its row once per chunk, and each
// output row is the weighted sum of the ring's rows. Both passes are one
// inner loop over whole rows of samples (colour channels interleaved,
// sample_rows.h); the kernel's symmetry halves the multiplications.
#include "separable_blur.h"

#include <algorithm>
#include <cstdint>

#include "byte_blur.h"
#include "byte_rows.h"
#include "row_chunks.h"
#include "sample_rows.h"

namespace zylvtk {
namespace {

template <typename Sample>
class ChunkBlur {
public:
    explicit ChunkBlur(const SeparableBlur& blur)
        : m_blur(blur),
          m_radius(int(blur.weights.size()) - 1),
          m_width(int(blur.sourceArea.right - blur.sourceArea.left + 1)),
          m_samples(size_t(m_width) * size_t(blur.channels)),
          m_padded(size_t(m_width + 2 * m_radius) * size_t(blur.channels)),
          m_ring(size_t(2 * m_radius + 1) * m_samples),
          m_sum(m_samples),
          m_before(size_t(m_radius)),
          m_after(size_t(m_radius)),
          m_left(size_t(m_radius)),
          m_right(size_t(m_radius))
    {
        // Along a row the neighbours are whole pixels left and right of the
        // centre of the widened row.
        const float* centre = m_padded.data() + size_t(m_radius) * size_t(blur.channels);
        for (int k = 1; k <= m_radius; ++k) {
            m_left[size_t(k - 1)] = centre - size_t(k) * size_t(blur.channels);
            m_right[size_t(k - 1)] = centre + size_t(k) * size_t(blur.channels);
        }
    }

    // Output rows first to end - 1 of the area.
    void run(int first, int end)
    {
        for (int t = first - m_radius; t < first + m_radius; ++t)
            blurRow(t, slot(t));
        for (int y = first; y < end; ++y) {
            blurRow(y + m_radius, slot(y + m_radius));
            for (int k = 1; k <= m_radius; ++k) {
                m_before[size_t(k - 1)] = slot(y - k);
                m_after[size_t(k - 1)] = slot(y + k);
            }
            symmetricSum(m_sum.data(), slot(y), m_before.data(), m_after.data(), m_blur.weights.data(), m_radius,
                         m_samples);
            narrow(reinterpret_cast<Sample*>(m_blur.destinationRows[m_blur.destinationCorner.y + y]) +
                       size_t(m_blur.destinationCorner.x) * size_t(m_blur.channels),
                   m_sum.data(), m_samples);
        }
    }

private:
    // The ring's row for area row t (which may lie outside the area).
    float* slot(int t)
    {
        const int span = 2 * m_radius + 1;
        return m_ring.data() + size_t(((t % span) + span) % span) * m_samples;
    }

    // Source row (area top + t, at the nearest edge beyond the image),
    // widened by r pixels on each side, blurred along the row into `out`.
    void blurRow(int t, float* out)
    {
        const int c = m_blur.channels;
        const int y = std::clamp(int(m_blur.sourceArea.top) + t, 0, m_blur.sourceHeight - 1);
        const auto* row = reinterpret_cast<const Sample*>(m_blur.sourceRows[y]);
        const int from = int(m_blur.sourceArea.left) - m_radius;  // first source column of the widened row
        const int to = from + m_width + 2 * m_radius;
        const int inside = std::max(0, from), beyond = std::min(m_blur.sourceWidth, to);
        float* padded = m_padded.data();
        for (int x = from; x < inside; ++x)
            for (int ch = 0; ch < c; ++ch) padded[size_t(x - from) * c + ch] = float(row[ch]);
        widen(padded + size_t(inside - from) * c, row + size_t(inside) * c, size_t(beyond - inside) * c);
        const Sample* last = row + size_t(m_blur.sourceWidth - 1) * c;
        for (int x = beyond; x < to; ++x)
            for (int ch = 0; ch < c; ++ch) padded[size_t(x - from) * c + ch] = float(last[ch]);
        symmetricSum(out, padded + size_t(m_radius) * c, m_left.data(), m_right.data(), m_blur.weights.data(),
                     m_radius, m_samples);
    }

    const SeparableBlur& m_blur;
    const int m_radius;
    const int m_width;
    const size_t m_samples;
    std::vector<float> m_padded;
    std::vector<float> m_ring;
    std::vector<float> m_sum;
    std::vector<const float*> m_before, m_after;  // rows above and below the output row
    std::vector<const float*> m_left, m_right;    // the widened row shifted by whole pixels
};

template <typename Sample>
bool runChunks(const SeparableBlur& blur)
{
    const int radius = int(blur.weights.size()) - 1;
    const int rows = int(blur.sourceArea.bottom - blur.sourceArea.top + 1);
    const long long samples = (blur.sourceArea.right - blur.sourceArea.left + 1LL) * blur.channels;
    return forEachRowChunkOn<ChunkBlur<Sample>>(blur, rows, kLeastChunkRows + 2 * radius, samples * (radius + 1) * 2,
                                                kLeastThreadedSteps);
}

}  // namespace

bool runSeparableBlur(const SeparableBlur& blur)
{
    if (blur.bytesPerSample == 1 && int(blur.weights.size()) - 1 <= kMostFixedRadius)
        return runByteBlur(blur);
    return blur.bytesPerSample == 2 ? runChunks<uint16_t>(blur) : runChunks<uint8_t>(blur);
}

}  // namespace zylvtk
