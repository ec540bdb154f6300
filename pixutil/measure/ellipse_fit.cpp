// The ellipse fit: clicked points, marked as they come, and the ellipse
// through them, both in overlay plane 8 of the image.
#include "pixutil/ellipse_fit.h"

#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <zylbase/image_buffers.h>
#include <zylmath/fitting.h>

namespace {

constexpr int kPlane = 8;
constexpr int kCapacity = 50;
constexpr int kFewestPoints = 6;
constexpr DWORD kMarkerColour = 0x8000000A;
constexpr DWORD kEllipseColour = 0x8000000B;
constexpr int kMarkerKind = KPX_MARKER_FIXED_SIZE | KPX_MARKER_STAR;

// Marks one taken point in the plane at once, so that the user sees it.
void markPoint(WORD buffer, const POINT& point)
{
    HOVRDC dc = ovrGetDC(buffer, kPlane, 0);
    if (dc == nullptr)
        return;
    ovrSetColor(dc, kMarkerColour);
    ovrMarker(dc, point.x, point.y, kMarkerKind, 3, 1);
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
}

// Takes up to `capacity` left clicks as (x, y) pairs into `points`; the
// number taken.
int CollectEllipsePoints(WORD buffer, double* points, int capacity)
{
    imgDeleteOverlay(buffer);
    mouSetContext(KPX_MOUSE_TAKEN);
    int count = 0;
    while (count < capacity) {
        POINT point{};
        if (mouGetPoint(&point) != KPX_MOUSE_LEFT)
            break;
        points[2 * count] = point.x;
        points[2 * count + 1] = point.y;
        ++count;
        markPoint(buffer, point);
    }
    mouSetContext(KPX_MOUSE_GIVEN_BACK);
    return count;
}

}  // namespace

extern "C" int bmpxDoElliFit(DWORD reference, DWORD)
{
    const WORD buffer = kpxBufferOf(WORD(reference));
    double points[2 * kCapacity] = {};
    const int count = CollectEllipsePoints(buffer, points, kCapacity);
    if (count < kFewestPoints)
        return 0;
    VEC4 centre{0.0, 0.0, 0.0, 1.0};
    double a = 0.0, b = 0.0, angle = 0.0;
    // Pixel units, the angle in radians as the overlay draws it.
    if (matFitArbitraryEllipse(points, uint32_t(count), &centre, &a, &b, &angle, 1, 0, 1.0, 1.0, 0) == 0)
        return 0;
    HOVRDC dc = ovrGetDC(buffer, kPlane, 0);
    if (dc == nullptr)
        return 1;
    ovrSetColor(dc, kEllipseColour);
    const double at[2] = {centre.x, centre.y};
    ovrDrawArbitraryEllipse(dc, at, a, b, angle, 1.0, 1.0);
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
    return 1;
}
