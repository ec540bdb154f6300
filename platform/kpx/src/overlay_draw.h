#pragma once
// Drawing recorded overlay figures on a device context.
#include "overlay_items.h"

#include <win/gdi.h>

#include <cmath>
#include <vector>

namespace kpx {

// From image coordinates to the device context's: display = image × zoom
// − scroll.
struct DisplayTransform {
    double zoom = 1.0;
    LONG scrollX = 0;
    LONG scrollY = 0;

    // The display pixel of a point (a pixel centre for integer values).
    POINT centre(double x, double y) const
    {
        return POINT{LONG(std::floor((x + 0.5) * zoom)) - scrollX, LONG(std::floor((y + 0.5) * zoom)) - scrollY};
    }
    // The display pixel at a pixel edge.
    POINT edge(double x, double y) const
    {
        return POINT{LONG(std::floor(x * zoom)) - scrollX, LONG(std::floor(y * zoom)) - scrollY};
    }
};

// The 16 overlay colours (entry i of ovlGetColorRef).
COLORREF overlayColour(int index);
// An overlay colour value as the drawing functions take it: 0x80000000 +
// index or a bare index 0 to 15 names a table entry; anything else is a
// colour (its low 24 bits).
COLORREF resolveOverlayColour(DWORD value);

// The font of overlay texts (not smoothed, so that texts played into
// pixels keep the colours drawn).
HFONT overlayFont();

// Draws figures on `dc` (clipping is the caller's).
void drawOverlayItems(HDC dc, const std::vector<OverlayItem>& items, const DisplayTransform& transform);

// The planes shown (ovlShowPlane): bit p for plane p.
int& shownPlanes();

}  // namespace kpx
