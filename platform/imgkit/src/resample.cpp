// Nearest and bilinear resampling of pages through an affine map.
#include "resample.h"
#include "nearest_colour.h"

#include <algorithm>
#include <cmath>

namespace imgkit {

namespace {

// Points this far outside a square still count as inside: they come from
// sums of exact half-pixel positions.
constexpr double kEdgeTolerance = 1e-9;

uint8_t roundedByte(double value)
{
    // Clamping comes before the cast, as a double outside the byte range has no defined
    // conversion.
    return uint8_t(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

// The source's colour channels, three bytes a pixel (an index page through
// its palette).
Bytes colourChannels(const Raster& source)
{
    if (source.rgb)
        return source.pixels;
    Bytes out(source.pixels.size() * 3);
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        uint8_t index = source.pixels[i];
        // An index beyond the palette counts as black.
        RGBQUAD c = index < source.palette.size() ? source.palette[index] : RGBQUAD{};
        out[3 * i] = c.rgbRed;
        out[3 * i + 1] = c.rgbGreen;
        out[3 * i + 2] = c.rgbBlue;
    }
    return out;
}

}  // namespace

RGBQUAD colourOfColorref(DWORD colour)
{
    return makeColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

Raster resample(const Raster& source, int width, int height, const AffineMap& map, bool bilinear,
                std::optional<RGBQUAD> fill)
{
    Raster out;
    out.allocate(width, height, source.rgb);
    out.palette = source.palette;
    std::optional<NearestColour> nearest;
    // The search is needed only for index pages that blend or fill. It requires at least one
    // entry, so an empty palette is replaced by a single black one.
    if (!source.rgb && (bilinear || fill))
        nearest.emplace(source.palette.empty() ? std::vector<RGBQUAD>{RGBQUAD{}} : source.palette);
    // The fill is looked up once here, not for each outside pixel.
    const int fillIndex = fill && nearest ? (*nearest)(fill->rgbRed, fill->rgbGreen, fill->rgbBlue) : 0;
    const Bytes channels = bilinear ? colourChannels(source) : Bytes{};
    const int w = source.width, h = source.height;
    auto channelAt = [&](int x, int y, int c) {
        // Clamping the coordinates repeats the edge pixels for neighbours that lie outside the
        // page.
        return double(channels[(size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))) * 3 +
                               size_t(c)]);
    };
    for (int v = 0; v < height; ++v) {
        uint8_t* o = out.row(v);
        for (int u = 0; u < width; ++u) {
            // Sampled with pixel centres at whole numbers.
            const double cu = u + 0.5, cv = v + 0.5;
            // The map works with pixel corners at whole numbers, and subtracting a half moves the
            // centres there. Halving a page has xu = 2, so u = 0 gives 2 × 0.5 - 0.5 = 0.5, midway
            // between source pixels 0 and 1.
            const double x = map.xu * cu + map.xv * cv + map.x0 - 0.5;
            const double y = map.yu * cu + map.yv * cv + map.y0 - 0.5;
            const double limit = 0.5 + kEdgeTolerance;
            // Centres run from 0 to w - 1, so the page itself reaches half a pixel further on each
            // side.
            if (fill && (x < -limit || y < -limit || x > w - 1 + limit || y > h - 1 + limit)) {
                if (source.rgb) {
                    o[3 * u] = fill->rgbRed;
                    o[3 * u + 1] = fill->rgbGreen;
                    o[3 * u + 2] = fill->rgbBlue;
                } else {
                    o[u] = uint8_t(fillIndex);
                }
                continue;
            }
            if (!bilinear) {
                // A point on the right edge, x = w - 0.5, rounds to w and needs the clamp to stay
                // in the row.
                const int sx = std::clamp(int(std::floor(x + 0.5)), 0, w - 1);
                const int sy = std::clamp(int(std::floor(y + 0.5)), 0, h - 1);
                if (source.rgb)
                    std::copy_n(source.row(sy) + 3 * sx, 3, o + 3 * u);
                else
                    o[u] = source.row(sy)[sx];
                continue;
            }
            // Floor, unlike a cast, rounds negative positions down: x = -0.25 gives x0 = -1 and fx
            // = 0.75, keeping the weight within 0 to 1.
            const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
            const double fx = x - x0, fy = y - y0;
            uint8_t blend[3];
            for (int c = 0; c < 3; ++c) {
                // With neighbours 100 and 200 and fx = 0.25 this gives 125. The two row blends are
                // then mixed by fy and rounded only once.
                const double top = channelAt(x0, y0, c) * (1 - fx) + channelAt(x0 + 1, y0, c) * fx;
                const double bottom = channelAt(x0, y0 + 1, c) * (1 - fx) + channelAt(x0 + 1, y0 + 1, c) * fx;
                blend[c] = roundedByte(top * (1 - fy) + bottom * fy);
            }
            // The blend of an index page may be a colour its palette lacks, so the nearest entry
            // is stored; `nearest` is set here because the page is indexed and bilinear.
            if (source.rgb)
                std::copy_n(blend, 3, o + 3 * u);
            else
                o[u] = uint8_t((*nearest)(blend[0], blend[1], blend[2]));
        }
    }
    return out;
}

}  // namespace imgkit
