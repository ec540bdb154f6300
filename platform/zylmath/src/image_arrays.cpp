// Resampling and blending of row-pointer images.
#include "zylmath/image_arrays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace image_arrays {

struct Area {
    int left, top, width, height;
};

bool areaOf(const MAT_AREA* given, uint32_t width, uint32_t height, Area& area) {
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

// One channel value of pixel (x, y) of the area, clamped to the area.
struct Plane {
    void** rows;
    Area area;
    int channels;  // 1 or 3
    bool wide;     // two-byte values
    double at(int x, int y, int channel) const {
        x = std::clamp(x, 0, area.width - 1) + area.left;
        y = std::clamp(y, 0, area.height - 1) + area.top;
        if (wide) return static_cast<const uint16_t*>(rows[y])[x];
        return static_cast<const uint8_t*>(rows[y])[x * channels + channel];
    }
    void put(int x, int y, int channel, double value) const {
        x += area.left;
        y += area.top;
        if (wide)
            static_cast<uint16_t*>(rows[y])[x] = uint16_t(std::clamp(std::floor(value + 0.5), 0.0, 65535.0));
        else
            static_cast<uint8_t*>(rows[y])[x * channels + channel] = uint8_t(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
    }
};

double cubicWeight(double t) {
    t = std::fabs(t);
    if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
    if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
    return 0;
}

double sample(const Plane& p, double x, double y, int channel, uint32_t interpolation) {
    if (interpolation == 0) return p.at(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)), channel);
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    if (interpolation == 1) {
        const double top = p.at(x0, y0, channel) * (1 - fx) + p.at(x0 + 1, y0, channel) * fx;
        const double bottom = p.at(x0, y0 + 1, channel) * (1 - fx) + p.at(x0 + 1, y0 + 1, channel) * fx;
        return top * (1 - fy) + bottom * fy;
    }
    double sum = 0;
    for (int j = -1; j <= 2; ++j) {
        double row = 0;
        for (int i = -1; i <= 2; ++i) row += p.at(x0 + i, y0 + j, channel) * cubicWeight(fx - i);
        sum += row * cubicWeight(fy - j);
    }
    return sum;
}

}  // namespace image_arrays

extern "C" int32_t matZoomImage(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t bytesPerPixel, void** sourceRows,
                                const MAT_AREA* sourceArea, uint32_t destinationWidth, uint32_t destinationHeight,
                                void** destinationRows, const MAT_AREA* destinationArea, uint32_t interpolation) {
    using namespace image_arrays;
    if (!sourceRows || !destinationRows || bytesPerPixel < 1 || bytesPerPixel > 3 || interpolation > 2) return 0;
    Area from, to;
    if (!areaOf(sourceArea, sourceWidth, sourceHeight, from) ||
        !areaOf(destinationArea, destinationWidth, destinationHeight, to))
        return 0;
    const int channels = bytesPerPixel == 3 ? 3 : 1;
    const Plane source{sourceRows, from, channels, bytesPerPixel == 2};
    const Plane destination{destinationRows, to, channels, bytesPerPixel == 2};
    const double scaleX = double(from.width) / to.width;
    const double scaleY = double(from.height) / to.height;
    // A copy first, so that source and destination may share their rows.
    const bool same = sourceRows == destinationRows;
    std::vector<double> values;
    if (same) values.reserve(size_t(to.width) * to.height * channels);
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x)
            for (int c = 0; c < channels; ++c) {
                const double v = sample(source, (x + 0.5) * scaleX - 0.5, (y + 0.5) * scaleY - 0.5, c, interpolation);
                if (same)
                    values.push_back(v);
                else
                    destination.put(x, y, c, v);
            }
    if (same) {
        size_t k = 0;
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x)
                for (int c = 0; c < channels; ++c) destination.put(x, y, c, values[k++]);
    }
    return 1;
}

extern "C" int32_t matBlendArraysROI2v(int32_t elementKind, void** first, const MAT_AREA* firstArea, void** second,
                                       const MAT_AREA* secondArea, void** destination,
                                       const MAT_AREA* destinationArea, double weight) {
    using namespace image_arrays;
    if (!first || !second || !destination || !firstArea || !secondArea || !destinationArea) return 0;
    if (elementKind != 2 && elementKind != 4 && elementKind != 9) return 0;
    if (!(weight >= 0.0 && weight <= 1.0)) return 0;
    auto areaWithin = [](const MAT_AREA* a, Area& out) {
        if (a->right < a->left || a->bottom < a->top || a->left < 0 || a->top < 0) return false;
        out = {a->left, a->top, a->right - a->left + 1, a->bottom - a->top + 1};
        return true;
    };
    Area a, b, d;
    if (!areaWithin(firstArea, a) || !areaWithin(secondArea, b) || !areaWithin(destinationArea, d)) return 0;
    const int width = std::min({a.width, b.width, d.width});
    const int height = std::min({a.height, b.height, d.height});
    const int channels = elementKind == 9 ? 3 : 1;
    const bool wide = elementKind == 4;
    const Plane pa{first, a, channels, wide}, pb{second, b, channels, wide}, pd{destination, d, channels, wide};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) pd.put(x, y, c, weight * pa.at(x, y, c) + (1 - weight) * pb.at(x, y, c));
    return 1;
}
