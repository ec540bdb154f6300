// Colour DIBs reduced to the display's 256 colours (SnglZoom, SnglDither).
#include "dib_format.h"
#include "display_state.h"
#include "kpx/display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace kpx {

namespace {

// The 256 display colours: a 6 × 6 × 6 cube, then 40 greys.
std::array<RGBQUAD, 256> displayColours()
{
    std::array<RGBQUAD, 256> table{};
    // Red varies slowest: r = 5, g = 2, b = 0 lands on entry 192 and gives red 255, green 102,
    // blue 0.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table[size_t(r * 36 + g * 6 + b)] = RGBQUAD{BYTE(51 * b), BYTE(51 * g), BYTE(51 * r), 0};
    for (int k = 1; k <= 40; ++k) {
        // Dividing by 41 leaves out both ends, which the cube already holds as black and white:
        // the greys run from 6 at entry 216 to 249 at entry 255.
        BYTE v = BYTE(std::lround(k * 255.0 / 41.0));
        table[size_t(215 + k)] = RGBQUAD{v, v, v, 0};
    }
    return table;
}

// The nearest display colour of each colour met (least squared distance,
// the lower entry on a tie).
class NearestColour {
public:
    NearestColour() : table_(displayColours()) {}
    const std::array<RGBQUAD, 256>& table() const { return table_; }
    // Searches the whole table the first time a colour comes up and answers from the cache
    // afterwards. Each part must lie in 0 to 255, or the parts would overlap in the key and
    // different colours could share an entry.
    uint8_t operator()(int red, int green, int blue)
    {
        uint32_t key = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
        auto known = cache_.find(key);
        if (known != cache_.end())
            return known->second;
        int best = 0;
        int bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            int dr = red - table_[size_t(i)].rgbRed;
            int dg = green - table_[size_t(i)].rgbGreen;
            int db = blue - table_[size_t(i)].rgbBlue;
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        cache_.emplace(key, uint8_t(best));
        return uint8_t(best);
    }

private:
    std::array<RGBQUAD, 256> table_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

struct DibPair {
    DibView from;
    DibView to;
};

// Only bare headers come in, with no block sizes, hence SIZE_MAX; the extents follow from the
// headers alone. The destination needs a table of 256 entries because reduce overwrites that many.
bool openPair(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination, DibPair* pair)
{
    if (!parseDib(source, SIZE_MAX, &pair->from) || (pair->from.bits != 24 && pair->from.bits != 32))
        return false;
    return parseDib(destination, SIZE_MAX, &pair->to) && pair->to.bits == 8 && !pair->to.bitFields &&
           pair->to.colourCount == 256;
}

// The source resampled to the destination's size, as B, G, R triples.
std::vector<int> resampled(const DibPair& p)
{
    // Signed ints rather than bytes, because dithering can push values below 0 or above 255.
    std::vector<int> out(size_t(p.to.width) * size_t(p.to.height) * 3);
    for (int y = 0; y < p.to.height; ++y) {
        const uint8_t* row = p.from.row(sourceIndex(y, p.from.height, p.to.height));
        for (int x = 0; x < p.to.width; ++x) {
            uint8_t bgr[3];
            // The sample lies at the middle of the destination pixel: 100 columns shown on 50 read
            // column 1 for x = 0 and column 99 for x = 49.
            p.from.colour(row, sourceIndex(x, p.from.width, p.to.width), bgr, nullptr);
            int* at = out.data() + (size_t(y) * size_t(p.to.width) + size_t(x)) * 3;
            at[0] = bgr[0];
            at[1] = bgr[1];
            at[2] = bgr[2];
        }
    }
    return out;
}

// Reduces the source into the destination; with `dither` each pixel's
// error goes to its right neighbour (7/16) and to the next row (3/16 left,
// 5/16 below, 1/16 right).
BOOL reduce(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination, bool dither)
{
    DibPair p;
    if (!openPair(source, destination, &p))
        return FALSE;
    NearestColour nearest;
    std::memcpy(const_cast<RGBQUAD*>(p.to.colours), nearest.table().data(), 256 * sizeof(RGBQUAD));
    std::vector<int> pixels = resampled(p);
    const int w = p.to.width;
    const int h = p.to.height;
    auto spread = [&](int x, int y, const int* error, int weight) {
        if (x < 0 || x >= w || y >= h)
            return;
        // The division cuts towards zero, so part of an error can be lost: 10 is passed on as 4,
        // 1, 3 and 0.
        int* at = pixels.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
        for (int c = 0; c < 3; ++c)
            at[c] += error[c] * weight / 16;
    };
    // Going left to right and top to bottom matters for dithering: errors then reach only pixels
    // whose colour is not yet chosen.
    for (int y = 0; y < h; ++y) {
        uint8_t* out = p.to.row(y);
        for (int x = 0; x < w; ++x) {
            const int* at = pixels.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
            // Clamping keeps the arguments of nearest in range. The error is later taken from the
            // clamped value, so any excess beyond 0 or 255 is not carried further.
            int blue = std::clamp(at[0], 0, 255);
            int green = std::clamp(at[1], 0, 255);
            int red = std::clamp(at[2], 0, 255);
            uint8_t index = nearest(red, green, blue);
            out[x] = index;
            if (!dither)
                continue;
            const RGBQUAD& shown = nearest.table()[index];
            int error[3] = {blue - shown.rgbBlue, green - shown.rgbGreen, red - shown.rgbRed};
            spread(x + 1, y, error, 7);
            spread(x - 1, y + 1, error, 3);
            spread(x, y + 1, error, 5);
            spread(x + 1, y + 1, error, 1);
        }
    }
    return TRUE;
}

}  // namespace

}  // namespace kpx

// Each pixel takes its nearest display colour independently of its neighbours. A refused header
// gives FALSE before the destination is written.
extern "C" BOOL SnglZoom(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination)
{
    return kpx::reduce(source, destination, false);
}

extern "C" BOOL SnglDither(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination)
{
    return kpx::reduce(source, destination, true);
}
