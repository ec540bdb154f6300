// Emboss: the relief against one neighbour, mixed in by depth.
#include "filter_pixels.h"

using namespace imgkit;

// Adds to each value the amount by which one neighbour lies below the middle value 128, scaled by
// depth in thousandths. Work goes through bands with a reach of one row, so neighbours are read
// unchanged.
extern "C" int kitEmbossBitmap(KITBITMAP* bitmap, int direction, int depth)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (depth < 0 || depth > 1000)
        return KIT_ERR_BAD_PARAMETER;
    // Neighbour offsets of the eight directions, y down the screen.
    constexpr int kStep[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // Any integer direction is wrapped to 0 to 7; -1 becomes 7.
    const int* step = kStep[((direction % 8) + 8) % 8];
    const double factor = depth / 1000.0;
    return filterInBands(bitmap, 1, [&](Band& band) {
        const size_t c = size_t(band.pixels.channels);
        const int width = band.pixels.width;
        for (int y = band.from; y < band.to; ++y) {
            const uint8_t* row = band.input(y);
            const uint8_t* neighbours = band.input(y + step[1]);
            uint8_t* out = band.output(y);
            for (int x = 0; x < width; ++x) {
                // Edge columns repeat themselves as neighbours; Band::input does the same for
                // rows.
                const size_t u = size_t(std::clamp(x + step[0], 0, width - 1)) * c;
                // A neighbour of 28 at depth 500 adds 50.
                for (size_t k = 0; k < c; ++k)
                    out[size_t(x) * c + k] = roundToByte(row[size_t(x) * c + k] + (128 - neighbours[u + k]) * factor);
            }
        }
    });
}
