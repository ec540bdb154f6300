// Blending of row-pointer images.
#include "zylmath/image_arrays.h"

#include "image_planes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Mixes two images pixel by pixel into a third: weight 1 gives the first, weight 0 the second. The
// three areas are lined up at their top left corners.
extern "C" int32_t matBlendArraysROI2v(int32_t elementKind, void** first, const MAT_AREA* firstArea, void** second,
                                       const MAT_AREA* secondArea, void** destination,
                                       const MAT_AREA* destinationArea, double weight) {
    using namespace image_arrays;
    if (!first || !second || !destination || !firstArea || !secondArea || !destinationArea) return 0;
    const auto format = formatOfKind(elementKind);
    if (!format) return 0;
    // Written as a negated range test so that a NaN weight is refused too.
    if (!(weight >= 0.0 && weight <= 1.0)) return 0;
    // Edges are inclusive, so left == right is one column. The image size is not known here: the
    // caller must keep right and bottom within the rows it passes.
    auto areaWithin = [](const MAT_AREA* a, Area& out) {
        if (a->right < a->left || a->bottom < a->top || a->left < 0 || a->top < 0) return false;
        out = {a->left, a->top, a->right - a->left + 1, a->bottom - a->top + 1};
        return true;
    };
    Area a, b, d;
    if (!areaWithin(firstArea, a) || !areaWithin(secondArea, b) || !areaWithin(destinationArea, d)) return 0;
    // Areas of different sizes are cut to what all three share, so no read or write leaves its
    // area.
    const int width = std::min({a.width, b.width, d.width});
    const int height = std::min({a.height, b.height, d.height});
    const int channels = format->channels;
    const bool wide = format->wide;
    const Plane pa{first, a, channels, wide}, pb{second, b, channels, wide}, pd{destination, d, channels, wide};
    // put rounds to the nearest value: 100 and 201 at weight 0.25 give 175.75, stored as 176.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) pd.put(x, y, c, weight * pa.at(x, y, c) + (1 - weight) * pb.at(x, y, c));
    return 1;
}

extern "C" int32_t matBlendArrays2v(void** first, void** second, void** destination, int32_t elementKind,
                                    uint32_t width, uint32_t height, double weight, uint32_t) {
    // A zero size would wrap round in the subtraction below, and a larger one would not fit the
    // signed edges.
    if (width == 0 || height == 0 || width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX)) return 0;
    const MAT_AREA whole{0, 0, int32_t(width - 1), int32_t(height - 1)};
    return matBlendArraysROI2v(elementKind, first, &whole, second, &whole, destination, &whole, weight);
}
