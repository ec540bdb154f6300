// The separable blur. Each chunk of output rows keeps the row-blurred
// source rows it needs in a ring of 2r + 1 rows: every source row is
// blurred along its row once per chunk, and each output row is the
// weighted sum of the ring's rows. Inner loops run over whole rows of
// samples (colour channels interleaved), so that the compiler can use
// vector instructions; the kernel's symmetry halves the multiplications.
#include "separable_blur.h"

#include <algorithm>
#include <cstdint>

#include "row_chunks.h"

namespace zylvtk {
namespace {

// A chunk is worth a thread when it holds this many rows beyond the ring's
// priming, and the whole job this many multiplications.
constexpr int kLeastChunkRows = 32;
constexpr long long kLeastThreadedSteps = 1LL << 20;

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
          m_sum(m_samples)
    {
    }

    // Output rows first to end - 1 of the area.
    void run(int first, int end)
    {
        for (int t = first - m_radius; t < first + m_radius; ++t)
            blurRow(t, slot(t));
        for (int y = first; y < end; ++y) {
            blurRow(y + m_radius, slot(y + m_radius));
            blurColumn(y);
            store(y);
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
        const int inside = std::max(0, from), beyond = std::min(m_blur.sourceWidth, from + m_width + 2 * m_radius);
        float* padded = m_padded.data();
        for (int x = from; x < inside; ++x)
            for (int ch = 0; ch < c; ++ch) padded[size_t(x - from) * c + ch] = float(row[ch]);
        const Sample* middle = row + size_t(inside) * c;
        float* into = padded + size_t(inside - from) * c;
        const size_t count = size_t(beyond - inside) * c;
        for (size_t i = 0; i < count; ++i) into[i] = float(middle[i]);
        const Sample* last = row + size_t(m_blur.sourceWidth - 1) * c;
        for (int x = beyond; x < from + m_width + 2 * m_radius; ++x)
            for (int ch = 0; ch < c; ++ch) padded[size_t(x - from) * c + ch] = float(last[ch]);

        const float* centre = padded + size_t(m_radius) * c;
        const float w0 = m_blur.weights[0];
        for (size_t i = 0; i < m_samples; ++i) out[i] = w0 * centre[i];
        for (int k = 1; k <= m_radius; ++k) {
            const float wk = m_blur.weights[size_t(k)];
            const float* left = centre - size_t(k) * c;
            const float* right = centre + size_t(k) * c;
            for (size_t i = 0; i < m_samples; ++i) out[i] += wk * (left[i] + right[i]);
        }
    }

    void blurColumn(int y)
    {
        const float* centre = slot(y);
        const float w0 = m_blur.weights[0];
        float* sum = m_sum.data();
        for (size_t i = 0; i < m_samples; ++i) sum[i] = w0 * centre[i];
        for (int k = 1; k <= m_radius; ++k) {
            const float wk = m_blur.weights[size_t(k)];
            const float* above = slot(y - k);
            const float* below = slot(y + k);
            for (size_t i = 0; i < m_samples; ++i) sum[i] += wk * (above[i] + below[i]);
        }
    }

    void store(int y)
    {
        constexpr float kLargest = float(Sample(~Sample(0)));
        auto* out = reinterpret_cast<Sample*>(m_blur.destinationRows[m_blur.destinationCorner.y + y]) +
                    size_t(m_blur.destinationCorner.x) * m_blur.channels;
        const float* sum = m_sum.data();
        // The sums are never negative: truncating sum + 1/2 rounds half up.
        for (size_t i = 0; i < m_samples; ++i) out[i] = Sample(std::min(kLargest, sum[i] + 0.5f));
    }

    const SeparableBlur& m_blur;
    const int m_radius;
    const int m_width;
    const size_t m_samples;
    std::vector<float> m_padded;
    std::vector<float> m_ring;
    std::vector<float> m_sum;
};

template <typename Sample>
bool runChunks(const SeparableBlur& blur)
{
    const int radius = int(blur.weights.size()) - 1;
    const int rows = int(blur.sourceArea.bottom - blur.sourceArea.top + 1);
    const long long samples = (blur.sourceArea.right - blur.sourceArea.left + 1LL) * blur.channels;
    return forEachRowChunk(rows, kLeastChunkRows + 2 * radius, samples * (radius + 1) * 2, kLeastThreadedSteps,
                           [&](int first, int end) {
                               ChunkBlur<Sample>(blur).run(first, end);
                               return true;
                           });
}

}  // namespace

bool runSeparableBlur(const SeparableBlur& blur)
{
    return blur.bytesPerSample == 2 ? runChunks<uint16_t>(blur) : runChunks<uint8_t>(blur);
}

}  // namespace zylvtk
