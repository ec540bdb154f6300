// Marking spikes and overflows in the mask.
#include <zylmath/zylmath.h>
#include <zylutil/messages.h>

#include <cmath>
#include <new>

#include "spike_core.h"
#include "spike_pixels.h"

namespace pixutil {
namespace {

constexpr BYTE kMarked = 255;

// The steps of one direction: the unit vector added again and again, each
// rounded position kept when it differs from the one kept before.
std::vector<SpikeOffset> stepsAlong(double degrees, int width) {
    const double radians = spikeRadians(degrees);
    const double stepX = std::cos(radians), stepY = std::sin(radians);
    std::vector<SpikeOffset> steps;
    steps.reserve(size_t(width));
    double x = 0.0, y = 0.0;
    SpikeOffset last{0, 0};
    while (int(steps.size()) < width) {
        x += stepX;
        y += stepY;
        const SpikeOffset rounded{matRoundD(x), matRoundD(y)};
        if (rounded.dx == last.dx && rounded.dy == last.dy) continue;
        steps.push_back(rounded);
        last = rounded;
    }
    return steps;
}

// How many pixels of one side belong to the spike: the count up to the
// pixel that lies `depth` beyond the centre, or 0 when the side ends first
// (a pixel beyond the centre's value, the region's edge, the last step).
int sideOfSpike(const LPBYTE* source, int pixelSize, int channel, unsigned centre, int depth, int width, int height,
                int x, int y, const std::vector<SpikeOffset>& steps, int sign, SpikePolarity polarity) {
    int count = 0;
    for (const SpikeOffset& step : steps) {
        const int px = x + sign * step.dx, py = y + sign * step.dy;
        if (!insideRegion(px, py, width, height)) return 0;
        const long long value = spikeValue(source, pixelSize, px, py, channel);
        const long long below = polarity == kBrightSpikes ? centre - value : value - centre;
        if (below < 0) return 0;
        ++count;
        if (below >= depth) return count;
    }
    return 0;
}

}  // namespace

bool BuildDirectionTable(SpikeDirections* table, int width, double step) {
    table->clear();
    if (!(step > 0.0)) return false;
    int count = 1;
    while (count * step < kSpikeHalfTurn) ++count;
    try {
        table->reserve(size_t(count));
        for (int d = 0; d < count; ++d) table->push_back(stepsAlong(d * step, width));
    } catch (const std::bad_alloc&) {
        table->clear();
        OutOfMemoryError();
        return false;
    }
    return true;
}

int MarkSpikesAt(LPBYTE* source, int pixelSize, int depth, int regionWidth, int regionHeight, int x, int y,
                 const SpikeDirections& table, LPBYTE* mask, SpikePolarity polarity) {
    if (!spikePixelSizeHandled(pixelSize)) return 0;
    for (int channel = 0; channel < spikeChannels(pixelSize); ++channel) {
        const unsigned centre = spikeValue(source, pixelSize, x, y, channel);
        for (const std::vector<SpikeOffset>& steps : table) {
            const int ahead = sideOfSpike(source, pixelSize, channel, centre, depth, regionWidth, regionHeight, x, y,
                                          steps, 1, polarity);
            if (ahead == 0) continue;
            const int behind = sideOfSpike(source, pixelSize, channel, centre, depth, regionWidth, regionHeight, x, y,
                                           steps, -1, polarity);
            if (behind == 0) continue;
            mask[y][x] = kMarked;
            for (int k = 0; k < ahead; ++k) mask[y + steps[size_t(k)].dy][x + steps[size_t(k)].dx] = kMarked;
            for (int k = 0; k < behind; ++k) mask[y - steps[size_t(k)].dy][x - steps[size_t(k)].dx] = kMarked;
        }
    }
    return 1;
}

int MarkOverflows(LPBYTE* source, LPBYTE* mask, int regionWidth, int regionHeight, int pixelSize, DWORD lower,
                  DWORD upper) {
    if (!spikePixelSizeHandled(pixelSize)) return 1;
    for (int y = 0; y < regionHeight; ++y)
        for (int x = 0; x < regionWidth; ++x)
            for (int channel = 0; channel < spikeChannels(pixelSize); ++channel) {
                const unsigned value = spikeValue(source, pixelSize, x, y, channel);
                if (value < lower || value > upper) mask[y][x] = kMarked;
            }
    return 1;
}

}  // namespace pixutil
