// The Gaussian blur of one buffer's area into another's: the images and
// frames checked and reached, the kernel made, the separable blur run.
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <kpx/stacks.h>
#include <zylvtk/zylvtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "separable_blur.h"

namespace zylvtk {
namespace {

constexpr double kMostRadius = 65535;

// The normalised weights of the offsets 0 to r.
std::vector<float> gaussianWeights(double sigma, int radius)
{
    // Only the centre and one side of the kernel are stored. With σ = 1 and r = 1 the raw values
    // are 1 and 0.6065, their sum over -1 to 1 is 2.2131, and the weights come out as 0.4519 and
    // 0.2741.
    std::vector<double> w(size_t(radius) + 1);
    double sum = 0;
    for (int k = 0; k <= radius; ++k) {
        // The product is taken in double, since k × k in int would overflow from k = 46341 on,
        // well below the largest radius.
        w[size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        sum += k == 0 ? w[0] : 2 * w[size_t(k)];
    }
    std::vector<float> weights(w.size());
    for (size_t k = 0; k < w.size(); ++k) weights[k] = float(w[k] / sum);
    return weights;
}

bool blurredKind(int kind, int pixelSize)
{
    return (kind == KPX_TYPE_MONO && (pixelSize == 1 || pixelSize == 2)) ||
           (kind == KPX_TYPE_RGB && (pixelSize == 3 || pixelSize == 4));
}

// The frame's index (-1: the current one), or -1 when it does not exist.
int frameIndex(WORD buffer, int frame)
{
    if (frame == -1)
        return bmpGetFrame(buffer);
    return frame >= 0 && frame < bmpGetFrameCount(buffer) ? frame : -1;
}

// The row tables of every frame of a buffer, given back at the end.
class FramePointers {
public:
    explicit FramePointers(WORD buffer) : m_frames(bmpAllocFramePointers(buffer)) {}
    ~FramePointers()
    {
        if (m_frames != nullptr)
            bmpFreeFramePointers(m_frames);
    }
    FramePointers(const FramePointers&) = delete;
    FramePointers& operator=(const FramePointers&) = delete;
    // Null both when the allocation failed and when the frame has no table, so the caller needs
    // one test for the two.
    LPBYTE* rows(int frame) const { return m_frames != nullptr ? m_frames[frame] : nullptr; }

private:
    LPBYTE** m_frames;
};

}  // namespace
}  // namespace zylvtk

extern "C" int zvtkGaussianBlur(unsigned srcRef, unsigned dstRef, double* standardDeviation, double* radius,
                                int srcFrame, int dstFrame)
{
    using namespace zylvtk;
    // Written as negated comparisons so that a NaN, which fails both of them, is refused along
    // with the values out of range.
    if (standardDeviation == nullptr || radius == nullptr || !(*standardDeviation > 0) ||
        !std::isfinite(*standardDeviation) || !(*radius <= kMostRadius))
        return 0;
    // Rounded half up and at least 1: 1.5 and 2.4 both give 2, 0.2 gives 1.
    const int r = std::max(1, int(std::floor(*radius + 0.5)));
    const WORD source = WORD(srcRef), destination = WORD(dstRef);
    const WORD sourceBuffer = kpxBufferOf(source), destinationBuffer = kpxBufferOf(destination);

    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(sourceBuffer, &width, &height);
    const int kind = bmpGetType(sourceBuffer);
    if (!blurredKind(kind, pixelSize))
        return 0;
    // An empty destination has to be filled before the checks below, which read its type, pixel
    // size, area and frames.
    if (bmpGetType(destinationBuffer) == KPX_TYPE_EMPTY && !kpxCopyImage(sourceBuffer, destinationBuffer))
        return 0;
    if (bmpGetType(destinationBuffer) != kind || bmpGetDimension(destinationBuffer, nullptr, nullptr) != pixelSize)
        return 0;
    RECT from{}, to{};
    // Both rectangles include their last row and column, so equal differences mean equal sizes;
    // the positions may differ.
    if (!bmpGetROI(source, &from) || !bmpGetROI(destination, &to) || from.right - from.left != to.right - to.left ||
        from.bottom - from.top != to.bottom - to.top)
        return 0;
    const int sourceIndex = frameIndex(sourceBuffer, srcFrame);
    const int destinationIndex = frameIndex(destinationBuffer, dstFrame);
    if (sourceIndex < 0 || destinationIndex < 0)
        return 0;

    try {
        // Declared ahead of the blur so that the tables outlive it and are given back on each way
        // out of the block, bad_alloc included.
        const FramePointers sourceFrames(sourceBuffer);
        const FramePointers destinationFrames(destinationBuffer);
        if (sourceFrames.rows(sourceIndex) == nullptr || destinationFrames.rows(destinationIndex) == nullptr)
            return 0;
        // A copy of the row table: entries may be pointed at other rows below, and the frame's own
        // table stays as it is.
        std::vector<const BYTE*> sourceRows(sourceFrames.rows(sourceIndex), sourceFrames.rows(sourceIndex) + height);
        // Blurring a frame into itself reads the rows within reach from a
        // copy taken before anything is written.
        std::vector<BYTE> copy;
        if (sourceBuffer == destinationBuffer && sourceIndex == destinationIndex) {
            // Rows 3 to 20 with r = 10 in an image 30 high give rows 0 to 29. Where the kernel
            // passes an edge, the range ends at that edge row, so the row standing in for those
            // beyond is copied too.
            const int top = std::max(0, int(from.top) - r), bottom = std::min(height - 1, int(from.bottom) + r);
            const size_t rowBytes = size_t(width) * size_t(pixelSize);
            copy.resize(size_t(bottom - top + 1) * rowBytes);
            for (int y = top; y <= bottom; ++y) {
                BYTE* row = copy.data() + size_t(y - top) * rowBytes;
                std::memcpy(row, sourceRows[size_t(y)], rowBytes);
                sourceRows[size_t(y)] = row;
            }
        }
        SeparableBlur blur;
        blur.sourceRows = sourceRows.data();
        blur.sourceWidth = width;
        blur.sourceHeight = height;
        blur.sourceArea = from;
        blur.destinationRows = destinationFrames.rows(destinationIndex);
        blur.destinationCorner = {to.left, to.top};
        // RGB pixels are 3 or 4 channels of one byte, a fourth byte being blurred like the others;
        // grey ones are a single channel of 1 or 2 bytes.
        blur.channels = kind == KPX_TYPE_RGB ? pixelSize : 1;
        blur.bytesPerSample = kind == KPX_TYPE_RGB ? 1 : pixelSize;
        blur.weights = gaussianWeights(*standardDeviation, r);
        return runSeparableBlur(blur) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
