// The underlay: a second bitmap put under the first as paper under ink.
#include "filter_pixels.h"

using namespace imgkit;

namespace {

// The pixel of `to` pixels whose centre lies under the centre of pixel i of
// `from`.
int nearest(int i, int from, int to)
{
    // Doubling both sides expresses the half-pixel centres in whole numbers. With from = 4 and to
    // = 10, pixel 3 gives 7 · 10 / 8 = 8. The last pixel gives less than `to`, so the result stays
    // in range, and 64 bits keep the product from overflowing.
    return int((2 * int64_t(i) + 1) * to / (2 * int64_t(from)));
}

}  // namespace

extern "C" int kitUnderlayBitmap(KITBITMAP* bitmap, const KITBITMAP* underlay, DWORD flags)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (checkFilterBitmap(underlay) != KIT_SUCCESS || underlay == bitmap || (flags & ~DWORD(KIT_UNDERLAY_TILE)))
        return KIT_ERR_BAD_PARAMETER;
    const Pixels paper(underlay);
    const bool tile = flags & KIT_UNDERLAY_TILE;
    return filterInBands(bitmap, 0, [&](Band& band) {
        const Pixels& pixels = band.pixels;
        const size_t c = size_t(pixels.channels);
        const int red = pixels.redOffset(), blue = pixels.blueOffset();
        for (int y = band.from; y < band.to; ++y) {
            const int v = tile ? y % paper.height : nearest(y, pixels.height, paper.height);
            const uint8_t* paperRow = paper.row(v);
            const uint8_t* row = band.input(y);
            uint8_t* out = band.output(y);
            for (int x = 0; x < pixels.width; ++x) {
                const int u = tile ? x % paper.width : nearest(x, pixels.width, paper.width);
                int r, g, b, under[3];
                paper.colour(paperRow, u, r, g, b);
                // The paper is brought to the bitmap's own channel layout first, so the two may
                // differ in depth and colour order.
                if (c == 1)
                    under[0] = luminance(r, g, b);
                else
                    under[red] = r, under[1] = g, under[blue] = b;
                for (size_t k = 0; k < c; ++k) {
                    const int ink = row[size_t(x) * c + k];
                    // This is ink · paper / 255 rounded to nearest: 128 over 200 gives 51455 / 510
                    // = 100. White ink leaves the paper unchanged and black stays black.
                    out[size_t(x) * c + k] = uint8_t((2 * ink * under[k] + 255) / 510);
                }
            }
        }
    });
}
