// Emboss: the relief against one neighbour, mixed in by depth.
#include "filter_pixels.h"

using namespace imgkit;

extern "C" int kitEmbossBitmap(KITBITMAP* bitmap, int direction, int depth)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (depth < 0 || depth > 1000)
        return KIT_ERR_BAD_PARAMETER;
    // Neighbour offsets of the eight directions, y down the screen.
    constexpr int kStep[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const int* step = kStep[((direction % 8) + 8) % 8];
    const double factor = depth / 1000.0;
    return filterSpatially(bitmap, [&](const Pixels& pixels, Values& result) {
        const size_t c = size_t(pixels.channels);
        for (int y = 0; y < pixels.height; ++y) {
            const uint8_t* row = pixels.row(y);
            const uint8_t* neighbours = pixels.clampedRow(y + step[1]);
            uint8_t* out = result.data() + size_t(y) * pixels.rowValues();
            for (int x = 0; x < pixels.width; ++x) {
                const size_t u = size_t(std::clamp(x + step[0], 0, pixels.width - 1)) * c;
                for (size_t k = 0; k < c; ++k)
                    out[size_t(x) * c + k] = roundToByte(row[size_t(x) * c + k] + (128 - neighbours[u + k]) * factor);
            }
        }
    });
}
