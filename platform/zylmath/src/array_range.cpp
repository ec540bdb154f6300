// Element kinds and value ranges of row-pointer images.
#include "zylmath/image_arrays.h"

#include "image_planes.h"

#include <algorithm>

extern "C" int32_t matCvtSizeToArrayType2v(uint32_t bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 9;
    // Zero stands for a size that has no kind here, 4 bytes included.
    default: return 0;
    }
}

// Scans the rectangle once per channel and keeps a low and a high for each, then either reports
// them separately or merges them into one pair.
extern "C" uint16_t matGetRangeOfArray2v(void** rows, int32_t elementKind, int32_t perChannel, int32_t left,
                                         int32_t top, uint32_t width, uint32_t height, double* minima,
                                         double* maxima, double*, double*)
{
    using namespace image_arrays;
    const auto format = formatOfKind(elementKind);
    // Subtracting from INT32_MAX keeps left + width and top + height within int32_t; a left of 10
    // allows widths up to 2147483637.
    if (rows == nullptr || minima == nullptr || maxima == nullptr || !format || left < 0 || top < 0 || width == 0 ||
        height == 0 || width > uint32_t(INT32_MAX - left) || height > uint32_t(INT32_MAX - top))
        return MAT_BAD_ARGUMENT;
    const Plane plane{rows, {left, top, int(width), int(height)}, format->channels, format->wide};
    double low[3], high[3];
    for (int c = 0; c < format->channels; ++c) {
        // The first pixel seeds both ends, which is why empty rectangles are refused above.
        low[c] = high[c] = plane.at(0, 0, c);
        for (int y = 0; y < int(height); ++y)
            for (int x = 0; x < int(width); ++x) {
                const double v = plane.at(x, y, c);
                low[c] = std::min(low[c], v);
                high[c] = std::max(high[c], v);
            }
    }
    const int outputs = perChannel != 0 ? format->channels : 1;
    for (int c = 0; c < outputs; ++c) {
        // A single output spans all channels: lows of 5, 2 and 7 give 2.
        minima[c] = outputs == 1 ? *std::min_element(low, low + format->channels) : low[c];
        maxima[c] = outputs == 1 ? *std::max_element(high, high + format->channels) : high[c];
    }
    return MAT_OK;
}
