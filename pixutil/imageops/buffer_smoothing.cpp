// Separable smoothing of mono images: each row, then each column, through
// the mean envelope and a Savitzky-Golay filter of the mathematics library.
#include "pixutil/buffer_ops.h"

#include "buffer_rows.h"

#include <kpx/buffers.h>
#include <zylbase/image_buffers.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <memory>
#include <new>

namespace buffer_smoothing {

using buffer_rows::Rows;

constexpr uint16_t kEnvelopePasses = 3;

// Filters the `count` values of a into b (a is used up).
bool filterLine(double* a, double* b, uint32_t count, int envelopeWidth, int smoothingWidth) {
    double minimum = 0, maximum = 0;
    matGetRange(a, count, &minimum, &maximum, nullptr);
    if (minimum == maximum) {
        std::copy(a, a + count, b);  // nothing to smooth
        return true;
    }
    if (envelopeWidth != 0) {
        if (matMeanEnvelope(a, count, b, kEnvelopePasses, envelopeWidth) != MAT_OK) return false;
        std::copy(b, b + count, a);
    }
    std::fill(b, b + count, 0.0);
    return matSavitzkyGolay(a, count, b, uint16_t(smoothingWidth), 0, 0) == MAT_OK;
}

// A filtered value as a pixel: rounded, clamped to the pixel's range.
template <typename Pixel>
Pixel pixelOf(double value) {
    constexpr double kLargest = double(Pixel(~Pixel(0)));
    return Pixel(std::min(std::max(value, 0.0) + 0.5, kLargest));
}

template <typename Pixel>
bool smooth(const Rows& target, int width, int height, int envelopeWidth, int smoothingWidth) {
    const size_t longest = size_t(std::max(width, height));
    std::unique_ptr<double[]> work(new (std::nothrow) double[2 * longest]());
    if (!work) return false;
    double* a = work.get();
    double* b = a + longest;
    auto pixel = [&target](int x, int y) -> Pixel& { return reinterpret_cast<Pixel*>(target[y])[x]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) a[x] = pixel(x, y);
        if (!filterLine(a, b, uint32_t(width), envelopeWidth, smoothingWidth)) return false;
        for (int x = 0; x < width; ++x) pixel(x, y) = pixelOf<Pixel>(b[x]);
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) a[y] = pixel(x, y);
        if (!filterLine(a, b, uint32_t(height), envelopeWidth, smoothingWidth)) return false;
        for (int y = 0; y < height; ++y) pixel(x, y) = pixelOf<Pixel>(b[y]);
    }
    return true;
}

}  // namespace buffer_smoothing

extern "C" DWORD bmpxSmoothImage(DWORD source, DWORD destination, int envelopeWidth, int smoothingWidth) {
    using namespace buffer_smoothing;
    const WORD from = kpxBufferOf(WORD(source));
    const WORD to = kpxBufferOf(WORD(destination));
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(from, &width, &height);
    if (imgIsSame(from, to) || imgIsBusy(to) || bmpGetType(from) != KPX_TYPE_MONO || pixelSize < 1 ||
        pixelSize > 2 || smoothingWidth <= 0 || smoothingWidth > 0xFFFF || envelopeWidth < 0 || !imgCopy(from, to))
        return 0;
    // The destination starts as the source's copy, so rows are read from it.
    const Rows targetRows(to);
    if (!targetRows) return 0;
    const bool done = pixelSize == 1 ? smooth<BYTE>(targetRows, width, height, envelopeWidth, smoothingWidth)
                                     : smooth<WORD>(targetRows, width, height, envelopeWidth, smoothingWidth);
    return done ? 1 : 0;
}
