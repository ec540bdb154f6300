#pragma once
// The "Resize" dialog's settings as the profile keeps them
// ("System"/"ZoomAffin"), and the ids of its fields, which also name the
// field edited last.
#include <win/types.h>

#include <cmath>

namespace pixutil {

// The most pixels a resized side may have, and the factors a resize takes.
constexpr unsigned kLargestZoomSize = 65536;
inline bool usableZoomFactor(double value) { return std::isfinite(value) && value > 0; }
inline bool usableZoomSize(unsigned value) { return value >= 1 && value <= kLargestZoomSize; }

constexpr unsigned kZoomFieldX = 1703;
constexpr unsigned kZoomFieldY = 1702;
constexpr unsigned kZoomFieldWidth = 1706;
constexpr unsigned kZoomFieldHeight = 1707;

struct ZoomSettings {
    unsigned interpolation = 0;  // 0 none, 1 bilinear, 2 bicubic
    unsigned width = 0, height = 0;
    double zoomX = 1.0, zoomY = 1.0;
    int keepRatio = 1;
    unsigned lastField = kZoomFieldWidth;

    // True when the factor or size fields were edited last; false for the
    // size fields.
    bool factorLast() const { return lastField == kZoomFieldX || lastField == kZoomFieldY; }
    // True when width or zoom X was edited last: the other side follows.
    bool widthLeads() const { return lastField == kZoomFieldX || lastField == kZoomFieldWidth; }
};

// The settings in a profile text "interpolation, width, height, zoom X,
// zoom Y, keep ratio, last field". False, and nothing set, unless it gives
// all seven with an interpolation of 0 to 2, finite positive factors, sizes
// of 1 to 65536 and a last field that is one of the four fields.
bool readZoomSettings(const char* text, ZoomSettings* settings);
// The saved settings, or the defaults for a source of width × height
// pixels (that size, factors 1.0, no interpolation, ratio kept, the width
// edited last) when there are none.
ZoomSettings loadZoomSettings(DWORD width, DWORD height);
void saveZoomSettings(const ZoomSettings& settings);

}  // namespace pixutil
