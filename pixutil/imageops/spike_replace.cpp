// Replacing a marked pixel by values interpolated between the unmarked
// pixels on both sides of it, over a fan of directions.
#include <zylmath/moments.h>
#include <zylmath/zylmath.h>

#include <cmath>
#include <cstdint>

#include "spike_core.h"
#include "spike_pixels.h"

namespace pixutil {
namespace {

struct Found {
    bool found = false;
    unsigned value = 0;
    int steps = 0;  // steps walked to the pixel, repeated positions included
};

// From (x, y) along (stepX, stepY) to the first unmarked pixel, walking
// over marked ones; nothing when the walk leaves the region first.
Found walkToUnmarked(const LPBYTE* source, int pixelSize, const LPBYTE* mask, int width, int height, int x, int y,
                     int channel, double stepX, double stepY) {
    Found result;
    double px = x, py = y;
    int lastX = x, lastY = y;
    for (;;) {
        px += stepX;
        py += stepY;
        ++result.steps;
        const int rx = matRoundD(px), ry = matRoundD(py);
        if (!insideRegion(rx, ry, width, height)) return result;
        if (rx == lastX && ry == lastY) continue;
        lastX = rx;
        lastY = ry;
        if (mask[ry][rx] != 0) continue;
        result.found = true;
        result.value = spikeValue(source, pixelSize, rx, ry, channel);
        return result;
    }
}

}  // namespace

int ReplacePixel(LPBYTE* source, LPBYTE* destination, int pixelSize, LPBYTE* mask, int regionWidth, int regionHeight,
                 int x, int y, DWORD angleIncrement) {
    if (!spikePixelSizeHandled(pixelSize) || angleIncrement == 0) return 0;
    for (int channel = 0; channel < spikeChannels(pixelSize); ++channel) {
        CMatMomentEvaluator mean;
        unsigned fallback = 0;
        for (uint64_t angle = 0; angle < kSpikeHalfTurn; angle += angleIncrement) {
            const double radians = spikeRadians(double(angle));
            const double stepX = std::cos(radians), stepY = std::sin(radians);
            const Found ahead =
                walkToUnmarked(source, pixelSize, mask, regionWidth, regionHeight, x, y, channel, stepX, stepY);
            if (ahead.found) fallback = ahead.value;
            const Found behind =
                walkToUnmarked(source, pixelSize, mask, regionWidth, regionHeight, x, y, channel, -stepX, -stepY);
            if (behind.found) fallback = behind.value;
            if (!ahead.found || !behind.found) continue;
            // The nearer pixel weighs more.
            const double steps = double(ahead.steps + behind.steps);
            mean.AddValue(double(ahead.steps) / steps * behind.value + double(behind.steps) / steps * ahead.value);
        }
        const unsigned value = mean.GetCount() > 0 ? unsigned(mean.GetMean() + 0.5) : fallback;
        setSpikeValue(destination, pixelSize, x, y, channel, value);
    }
    return 1;
}

}  // namespace pixutil
