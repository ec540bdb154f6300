// Halftone by the 8 × 8 ordered dither matrix.
#include "filter_pixels.h"

namespace imgkit {
namespace {

// The Bayer matrix of 64 levels, made by doubling: B₂ₙ = (4Bₙ, 4Bₙ + 2;
// 4Bₙ + 3, 4Bₙ + 1).
struct Bayer {
    // Starts as the 1 × 1 matrix holding 0, the seed from which the constructor grows the rest.
    int level[8][8] = {{0}};
    Bayer()
    {
        // Each pass reads only the size × size corner and fills the three blocks beside and below
        // it, so the matrix grows in place. Size 1 turns 0 into 0, 2 over 3, 1; size 2 then makes
        // the first row 0, 8, 2, 10.
        for (int size = 1; size < 8; size *= 2)
            for (int y = size - 1; y >= 0; --y)
                for (int x = size - 1; x >= 0; --x) {
                    // Taken before the next line overwrites level[y][x], since all four new values
                    // derive from the old one.
                    const int b = 4 * level[y][x];
                    level[y][x] = b, level[y][x + size] = b + 2;
                    level[y + size][x] = b + 3, level[y + size][x + size] = b + 1;
                }
    }
};

}  // namespace
}  // namespace imgkit

using namespace imgkit;

extern "C" int kitHalftoneBitmap(KITBITMAP* bitmap, int perChannel)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (perChannel != 0 && perChannel != 1)
        return KIT_ERR_BAD_PARAMETER;
    static const Bayer bayer;
    // A reach of 0 is enough because a pixel depends on no neighbour.
    return filterInBands(bitmap, 0, [perChannel](Band& band) {
        const Pixels& pixels = band.pixels;
        const size_t c = size_t(pixels.channels);
        const int red = pixels.redOffset(), blue = pixels.blueOffset();
        for (int y = band.from; y < band.to; ++y) {
            const uint8_t* row = band.input(y);
            uint8_t* out = band.output(y);
            for (int x = 0; x < pixels.width; ++x) {
                // Thresholds run from 2 to 254, so 0 always gives 0 and 255 always gives 255. A
                // flat 128 passes levels 0 to 31, half of the 64 cells. Because y counts from the
                // top of the image and not of the band, the pattern joins up where bands meet.
                const int threshold = 4 * bayer.level[y % 8][x % 8] + 2;
                const uint8_t* p = row + size_t(x) * c;
                if (c == 3 && perChannel == 0) {
                    const uint8_t v = luminance(p[red], p[1], p[blue]) >= threshold ? 255 : 0;
                    std::fill_n(out + size_t(x) * c, c, v);
                    continue;
                }
                for (size_t k = 0; k < c; ++k)
                    out[size_t(x) * c + k] = p[k] >= threshold ? 255 : 0;
            }
        }
    });
}
