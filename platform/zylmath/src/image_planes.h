#pragma once
// Row-pointer images as the resampling and blending routines see them.
#include "zylmath/zylmath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace image_arrays {

struct Area {
    int left, top, width, height;
};

// The inclusive area within a width × height image; a null area is the
// whole image. False for an empty area or one that leaves the image.
inline bool areaOf(const MAT_AREA* given, uint32_t width, uint32_t height, Area& area)
{
    if (!given) {
        area = {0, 0, int(width), int(height)};
        return width > 0 && height > 0;
    }
    if (given->left < 0 || given->top < 0 || given->right < given->left || given->bottom < given->top ||
        uint32_t(given->right) >= width || uint32_t(given->bottom) >= height)
        return false;
    area = {given->left, given->top, given->right - given->left + 1, given->bottom - given->top + 1};
    return true;
}

struct PixelFormat {
    int channels;  // 1 or 3
    bool wide;     // two-byte values
};

// Element kinds: 2 one byte a pixel, 4 two bytes, 9 three bytes.
inline std::optional<PixelFormat> formatOfKind(int32_t kind)
{
    switch (kind) {
    case 2: return PixelFormat{1, false};
    case 4: return PixelFormat{1, true};
    case 9: return PixelFormat{3, false};
    default: return std::nullopt;
    }
}

// One channel value of pixel (x, y) of the area, clamped to the area.
struct Plane {
    void** rows;
    Area area;
    int channels;  // 1 or 3
    bool wide;     // two-byte values
    double at(int x, int y, int channel) const
    {
        x = std::clamp(x, 0, area.width - 1) + area.left;
        y = std::clamp(y, 0, area.height - 1) + area.top;
        if (wide) return static_cast<const uint16_t*>(rows[y])[x];
        return static_cast<const uint8_t*>(rows[y])[x * channels + channel];
    }
    void put(int x, int y, int channel, double value) const
    {
        x += area.left;
        y += area.top;
        if (wide)
            static_cast<uint16_t*>(rows[y])[x] = uint16_t(std::clamp(std::floor(value + 0.5), 0.0, 65535.0));
        else
            static_cast<uint8_t*>(rows[y])[x * channels + channel] =
                uint8_t(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
    }
};

inline double cubicWeight(double t)
{
    t = std::fabs(t);
    if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
    if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
    return 0;
}

// The value at (x, y) of an image whose pixel (i, j) is `at(i, j)` (the
// accessor keeps i and j within the image), pixel centres at whole numbers:
// interpolation 0 the nearest pixel, 1 bilinear, 2 bicubic.
template <typename At>
double interpolate(const At& at, double x, double y, uint32_t interpolation)
{
    if (interpolation == 0) return at(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)));
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    if (interpolation == 1) {
        const double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
        const double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
    double sum = 0;
    for (int j = -1; j <= 2; ++j) {
        double row = 0;
        for (int i = -1; i <= 2; ++i) row += at(x0 + i, y0 + j) * cubicWeight(fx - i);
        sum += row * cubicWeight(fy - j);
    }
    return sum;
}

// One channel of a plane at (x, y), as interpolate does.
inline double sample(const Plane& p, double x, double y, int channel, uint32_t interpolation)
{
    return interpolate([&](int i, int j) { return p.at(i, j, channel); }, x, y, interpolation);
}

}  // namespace image_arrays
