// The colour operations drawn from the region's statistics: intensity
// stretch, histogram equalisation and histogram contrast.
#include "filter_pixels.h"

#include <array>

namespace imgkit {
namespace {

using Histogram = std::array<uint64_t, 256>;
using Histograms = std::array<Histogram, 3>;  // red, green, blue

// How often each value of each channel occurs inside the region (palette
// bitmaps: the colours of their pixels).
Histograms channelHistograms(const KITBITMAP* bitmap)
{
    // The braces set every count to zero; the loop below only increments.
    Histograms counts{};
    Pixels pixels(bitmap);
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width; ++x) {
            if (!pixels.inside(x, y))
                continue;
            int r, g, b;
            // Grey values come back as three equal channels, so their three histograms are
            // identical and the first map serves for them.
            pixels.colour(row, x, r, g, b);
            ++counts[0][size_t(r)], ++counts[1][size_t(g)], ++counts[2][size_t(b)];
        }
    }
    return counts;
}

// Maps each channel through map(histogram, v) built from its histogram.
template <class Map>
int mapByHistograms(KITBITMAP* bitmap, Map map)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    // A palette entry may also colour pixels outside the region, so a change limited to the region
    // cannot be made through the palette.
    if (isPaletteBitmap(bitmap) && bitmap->region != nullptr)
        return KIT_ERR_BAD_PARAMETER;
    // The counts are complete before any value changes, so each map is built from the original
    // image.
    const Histograms counts = channelHistograms(bitmap);
    uint8_t maps[3][256];
    for (int c = 0; c < 3; ++c)
        map(counts[size_t(c)], maps[c]);
    return mapChannels(bitmap, maps);
}

// The fallback for histograms that give no scale to work with, such as an empty region or a single
// occurring value.
void identity(uint8_t* map)
{
    for (int v = 0; v < 256; ++v)
        map[v] = uint8_t(v);
}

}  // namespace
}  // namespace imgkit

using namespace imgkit;

extern "C" int kitStretchIntensityBitmap(KITBITMAP* bitmap)
{
    return mapByHistograms(bitmap, [](const Histogram& counts, uint8_t* map) {
        int low = 0, high = 255;
        // With an empty histogram low runs on to 256, which ends the search for high at once and
        // leads to the identity map.
        while (low < 256 && counts[size_t(low)] == 0)
            ++low;
        while (high > low && counts[size_t(high)] == 0)
            --high;
        // Also covers a single occurring value, where high − low would be a division by zero.
        if (high <= low)
            return identity(map);
        // With low 50 and high 200, 50 goes to 0, 125 to 127.5 and so 128, and 200 to 255. Values
        // outside low to high are limited by the rounding.
        for (int v = 0; v < 256; ++v)
            map[v] = roundToByte((v - low) * 255.0 / (high - low));
    });
}

extern "C" int kitHistoEqualizeBitmap(KITBITMAP* bitmap)
{
    return mapByHistograms(bitmap, [](const Histogram& counts, uint8_t* map) {
        uint64_t total = 0, first = 0;
        for (uint64_t count : counts) {
            // Keeps the count of the lowest occurring value: once it is non-zero, later counts no
            // longer replace it.
            if (first == 0)
                first = count;
            total += count;
        }
        // True when one value holds all the pixels or there are none; the divisor below would then
        // be zero.
        if (total == first)
            return identity(map);
        uint64_t below = 0;
        for (int v = 0; v < 256; ++v) {
            below += counts[size_t(v)];
            // Leaving out the first count sends the lowest occurring value to 0. The minimum keeps
            // the unsigned difference from wrapping while below is still 0. With 10 pixels at 20,
            // 30 at 100 and 10 at 200, these map to 0, 191 and 255.
            map[v] = roundToByte(255.0 * double(below - std::min(below, first)) / double(total - first));
        }
    });
}

extern "C" int kitHistoContrastBitmap(KITBITMAP* bitmap, int change)
{
    if (change < -1000 || change > 1000)
        return KIT_ERR_BAD_PARAMETER;
    // Runs from 0, which flattens each channel to its mean, through 1, which changes nothing, to
    // 2, which doubles the distance from the mean.
    const double factor = (1000 + change) / 1000.0;
    return mapByHistograms(bitmap, [factor](const Histogram& counts, uint8_t* map) {
        uint64_t total = 0, sum = 0;
        for (int v = 0; v < 256; ++v)
            total += counts[size_t(v)], sum += counts[size_t(v)] * uint64_t(v);
        if (total == 0)
            return identity(map);
        const double mean = double(sum) / double(total);
        // With mean 100 and factor 1.5, 120 becomes 130, while 20 becomes −20 and is limited to 0.
        for (int v = 0; v < 256; ++v)
            map[v] = roundToByte(mean + (v - mean) * factor);
    });
}
