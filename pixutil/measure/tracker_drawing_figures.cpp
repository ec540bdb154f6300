// Figures the tracker's drawing operations share.
#include <zylmath/geometry2d.h>

#include <cmath>

#include "mouse_tracker.h"
#include "tracker_drawing.h"

namespace pixutil::tracker {

namespace {

// The marker: a square of half-size 3, one pixel wide, of the same size on
// the screen at every zoom.
constexpr int kMarkerKind = 0x105;
constexpr int kMarkerSize = 3;
constexpr int kMarkerPen = 1;

}  // namespace

HOVRDC MixedLayerContext(const CMouseTrackerFB& tracker, int mask, int flags)
{
    const int layer = tracker.GetLayer(mask);
    return layer == 0 ? nullptr : ovrGetDC(tracker.GetImage(), layer, flags);
}

void Marker(HOVRDC dc, POINT at)
{
    ovrMarker(dc, at.x, at.y, kMarkerKind, kMarkerSize, kMarkerPen);
}

void Line(HOVRDC dc, POINT from, POINT to)
{
    ovrMoveTo(dc, from.x, from.y);
    ovrLineTo(dc, to.x, to.y);
}

void Finish(HOVRDC dc)
{
    // The view is drawn while the context is still held; after the release the caller must not use
    // dc again.
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
}

POINT Rounded(const VEC4& position)
{
    return POINT{matRoundD(position.x), matRoundD(position.y)};
}

bool LineAcross(const VEC4& a, const VEC4& b, int width, int height, MAT_POINT* start, MAT_POINT* end)
{
    VEC4 direction{b.x - a.x, b.y - a.y, 0.0, 0.0};
    // Coincident points have no direction to normalize; start and end are then left as the caller
    // set them.
    if (!matNormalizeVector2D(&direction))
        return false;
    // The image diagonal is the reach to either side, 800 for 640 x 480. From a point inside the
    // image this carries both ends to the border or past it, and the clipping below brings them
    // back to 0 to 639 and 0 to 479.
    const double reach = std::sqrt(double(width) * width + double(height) * height);
    *start = MAT_POINT{matRoundD(a.x - reach * direction.x), matRoundD(a.y - reach * direction.y)};
    *end = MAT_POINT{matRoundD(a.x + reach * direction.x), matRoundD(a.y + reach * direction.y)};
    const MAT_AREA image{0, 0, width - 1, height - 1};
    return matClipLine(&image, start, end) != 0;
}

void WholeImageLine(HOVRDC dc, const VEC4& a, const VEC4& b, int width, int height)
{
    MAT_POINT start{}, end{};
    // Nothing is drawn when no part of the line falls in the image, so callers need no test of
    // their own.
    if (!LineAcross(a, b, width, height, &start, &end))
        return;
    ovrMoveTo(dc, start.x, start.y);
    ovrLineTo(dc, end.x, end.y);
}

}  // namespace pixutil::tracker
