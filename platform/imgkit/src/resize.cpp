// Resizing a bitmap in place.
//
// Whole-byte pixels that need no palette lookup (24-bit colour, and 8-bit
// indexes taken by the nearest pixel) are resampled straight from the
// stored rows: only the rows and columns that the result samples are read,
// with the same arithmetic as the general resampling of pages, so that the
// results agree to the byte. Everything else goes through the page.
#include "color_res.h"
#include "imgkit/geometry.h"
#include "resample.h"

#include <win/row_bands.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Where the samples of one axis come from: for bilinear the lower of the
// two neighbours (clamped, with the upper one) and the weight of the upper
// one; for nearest the one pixel.
struct AxisSamples {
    std::vector<int> lower, upper;
    std::vector<double> weight;
};

AxisSamples axisSamples(int sourceSize, int size, bool bilinear)
{
    const double scale = double(sourceSize) / size;
    AxisSamples s;
    s.lower.resize(size_t(size));
    s.upper.resize(size_t(size));
    s.weight.resize(size_t(size));
    for (int i = 0; i < size; ++i) {
        // Sampled with pixel centres at whole numbers, as the page
        // resampling computes it.
        const double at = scale * (i + 0.5) + 0.0 - 0.5;
        const int first = bilinear ? int(std::floor(at)) : int(std::floor(at + 0.5));
        s.lower[size_t(i)] = std::clamp(first, 0, sourceSize - 1);
        s.upper[size_t(i)] = std::clamp(first + 1, 0, sourceSize - 1);
        s.weight[size_t(i)] = at - first;
    }
    return s;
}

// Blends of bytes lie within 0 to 255, so that rounding half up is a
// truncation of the value plus one half (no call of floor).
uint8_t roundedByte(double value)
{
    return uint8_t(std::min(int(value + 0.5), 255));
}

// The stored row that shows as displayed row y.
const BYTE* displayedRow(const KITBITMAP& bitmap, int y)
{
    const int stored = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.height - 1 - y : y;
    return bitmap.data + size_t(stored) * size_t(bitmap.bytesPerLine);
}

bool resamplesDirectly(const KITBITMAP& bitmap, bool bilinear)
{
    return bitmap.bitsPerPixel == 24 || (bitmap.bitsPerPixel == 8 && !bilinear);
}

// One result row from the source rows `top` and `bottom` (bilinear, with
// the weight fy of the bottom one) or from `top` alone (nearest).
template <int Bytes>
void resampleRow(const AxisSamples& xs, int width, const BYTE* top, const BYTE* bottom, double fy, bool bilinear,
                 BYTE* out)
{
    if (!bilinear) {
        for (int u = 0; u < width; ++u)
            for (int c = 0; c < Bytes; ++c)
                out[u * Bytes + c] = top[xs.lower[size_t(u)] * Bytes + c];
        return;
    }
    for (int u = 0; u < width; ++u) {
        const BYTE* a = top + xs.lower[size_t(u)] * Bytes;
        const BYTE* b = top + xs.upper[size_t(u)] * Bytes;
        const BYTE* c0 = bottom + xs.lower[size_t(u)] * Bytes;
        const BYTE* d = bottom + xs.upper[size_t(u)] * Bytes;
        const double fx = xs.weight[size_t(u)];
        for (int c = 0; c < Bytes; ++c) {
            const double upper = double(a[c]) * (1 - fx) + double(b[c]) * fx;
            const double lower = double(c0[c]) * (1 - fx) + double(d[c]) * fx;
            out[u * Bytes + c] = roundedByte(upper * (1 - fy) + lower * fy);
        }
    }
}

int resizeDirectly(KITBITMAP* bitmap, int width, int height, bool bilinear)
{
    const KITBITMAP& from = *bitmap;
    KITBITMAP made{};
    const int result = kitCreateBitmap(&made, KIT_MEMORY_CONVENTIONAL, width, height, from.bitsPerPixel, from.order,
                                       from.bitsPerPixel <= 8 ? from.palette : nullptr, from.viewPerspective);
    if (result != KIT_SUCCESS)
        return result;
    made.colors = from.colors;
    made.xResolution = from.xResolution;
    made.yResolution = from.yResolution;
    const int bytes = from.bitsPerPixel / 8;
    const AxisSamples xs = axisSamples(from.width, width, bilinear);
    const AxisSamples ys = axisSamples(from.height, height, bilinear);
    winbands::forEachRowBand(height, (long long)width * bytes, [&](int begin, int end) {
        for (int v = begin; v < end; ++v) {
            BYTE* out = const_cast<BYTE*>(displayedRow(made, v));
            const BYTE* top = displayedRow(from, ys.lower[size_t(v)]);
            const BYTE* bottom = displayedRow(from, ys.upper[size_t(v)]);
            if (bytes == 3)
                resampleRow<3>(xs, width, top, bottom, ys.weight[size_t(v)], bilinear, out);
            else
                resampleRow<1>(xs, width, top, bottom, ys.weight[size_t(v)], bilinear, out);
        }
        return true;
    });
    kitFreeBitmap(bitmap);
    *bitmap = made;
    return KIT_SUCCESS;
}

}  // namespace

extern "C" int kitSizeBitmap(KITBITMAP* bitmap, int width, int height, DWORD flags)
{
    if (bitmap == nullptr || !(bitmap->flags & (KIT_ALLOCATED | KIT_ATTACHED)) || bitmap->data == nullptr ||
        width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        (flags != KIT_SIZE_NORMAL && flags != KIT_SIZE_BILINEAR))
        return KIT_ERR_BAD_PARAMETER;
    const bool bilinear = flags == KIT_SIZE_BILINEAR;
    return imgkit::guarded([&] {
        if (resamplesDirectly(*bitmap, bilinear))
            return resizeDirectly(bitmap, width, height, bilinear);
        imgkit::Raster page = imgkit::rasterOf(*bitmap);
        const double scaleX = double(page.width) / width, scaleY = double(page.height) / height;
        const imgkit::AffineMap map{scaleX, 0, 0, 0, scaleY, 0};
        return imgkit::replacePage(imgkit::resample(page, width, height, map, bilinear, std::nullopt), bitmap,
                                   bitmap->bitsPerPixel, bitmap->order);
    });
}
