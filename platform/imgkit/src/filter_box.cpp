// The window means: average, sharpen and mosaic.
#include "filter_pixels.h"

namespace imgkit {
namespace {

// floor(sum / count + ½) for sums of up to 255 · count, count up to
// KIT_MAX_WINDOW², without a division: (2 · sum + count) · m >> shift with
// m = ⌈2^shift / (2 · count)⌉ is exact while 2 · sum + count < 2^29 ≤
// 2^shift / (2 · count).
class RoundedMean {
public:
    // Picks the smallest power of two not below 2 · count and rounds the factor up. For count 9
    // the divisor is 18, bits is 5, the shift 34 and the factor 954437177.
    explicit RoundedMean(uint32_t count) : count_(count)
    {
        const uint64_t divisor = 2 * uint64_t(count);
        int bits = 0;
        while ((uint64_t(1) << bits) < divisor)
            ++bits;
        shift_ = 29 + bits;
        factor_ = ((uint64_t(1) << shift_) + divisor - 1) / divisor;
    }
    // A sum of 13 over 9 values gives 35 / 18, so 1, and 14 gives 37 / 18, so 2. The factor is at
    // most 2^30, so the product fits 64 bits.
    uint8_t operator()(uint32_t sum) const { return uint8_t(((2 * uint64_t(sum) + count_) * factor_) >> shift_); }

private:
    uint32_t count_;
    uint64_t factor_ = 0;
    int shift_ = 0;
};

}  // namespace
}  // namespace imgkit

using namespace imgkit;

extern "C" int kitAverageFilterBitmap(KITBITMAP* bitmap, int n)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (!validWindow(n))
        return KIT_ERR_BAD_PARAMETER;
    const RoundedMean mean(uint32_t(n) * uint32_t(n));
    // The band's reach follows from the window, so the rows that the sums need beyond the band's
    // edges are copied before filtering.
    return filterInBands(bitmap, windowBefore(n), [&](Band& band) {
        windowSums(band, n, [&](int y, const uint32_t* sums) {
            uint8_t* out = band.output(y);
            for (size_t i = 0; i < band.pixels.rowValues(); ++i)
                out[i] = mean(sums[i]);
        });
    });
}

extern "C" int kitSharpenBitmap(KITBITMAP* bitmap, int strength)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (strength < -1000 || strength > 1000)
        return KIT_ERR_BAD_PARAMETER;
    // Moves each value away from its 3 × 3 mean: value 100, mean 90 and strength 500 give 105. A
    // negative strength softens instead, and -1000 gives the mean itself.
    const double factor = strength / 1000.0;
    return filterInBands(bitmap, 1, [&](Band& band) {
        windowSums(band, 3, [&](int y, const uint32_t* sums) {
            const uint8_t* in = band.input(y);
            uint8_t* out = band.output(y);
            for (size_t i = 0; i < band.pixels.rowValues(); ++i)
                out[i] = roundToByte(in[i] + (in[i] - sums[i] / 9.0) * factor);
        });
    });
}

// Each block's means are taken before any of its pixels change, so the
// blocks are written in place.
extern "C" int kitMosaicBitmap(KITBITMAP* bitmap, int n)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (n < 1 || n > 65535)
        return KIT_ERR_BAD_PARAMETER;
    const Pixels pixels(bitmap);
    const size_t c = size_t(pixels.channels), count = pixels.rowValues();
    std::vector<uint64_t> sums;
    std::vector<uint8_t> means(count);
    for (int top = 0; top < pixels.height; top += n) {
        const int bottom = std::min(top + n, pixels.height);
        // One running total per column and channel for this strip of blocks; the blocks then add
        // up their own columns, so each row is read once.
        sums.assign(count, 0);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = pixels.row(y);
            for (size_t i = 0; i < count; ++i)
                sums[i] += row[i];
        }
        for (int left = 0; left < pixels.width; left += n) {
            const int right = std::min(left + n, pixels.width);
            // Blocks at the right and bottom edges may be smaller than n × n, so the area comes
            // from the clipped bounds.
            const uint64_t area = uint64_t(bottom - top) * uint64_t(right - left);
            for (size_t k = 0; k < c; ++k) {
                uint64_t sum = 0;
                for (int x = left; x < right; ++x)
                    sum += sums[size_t(x) * c + k];
                // Integer rounding, half up: a 2 × 2 block with sum 10 gives (20 + 4) / 8 = 3.
                for (int x = left; x < right; ++x)
                    means[size_t(x) * c + k] = uint8_t((2 * sum + area) / (2 * area));
            }
        }
        // The means include pixels outside the region, but only pixels inside it are overwritten.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.inside(x, y))
                    std::copy_n(means.data() + size_t(x) * c, c, pixels.row(y) + size_t(x) * c);
    }
    return KIT_SUCCESS;
}
