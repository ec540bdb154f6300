// Mapping modes: logical units to device units through the window and
// viewport origins and extents.
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg
#include "dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi {

namespace {

// Device coordinates and widths stay within 27 bits, as the window
// system's own drawing keeps them; what lies beyond is far off any surface.
constexpr double kDeviceLimit = double(1 << 27);

// Clamping comes before the cast because converting a double outside the range of int is
// undefined. Adding 0.5 and flooring rounds halves upwards on both sides of zero: 2.5 gives 3 and
// -2.5 gives -2.
int toDeviceInt(double value) {
    return static_cast<int>(std::floor(std::clamp(value, -kDeviceLimit, kDeviceLimit) + 0.5));
}

}  // namespace

// The cast keeps the fraction; in integers 96 / 254 would be 0. The sign carries the direction of
// the axis, so a scale may be negative. The division relies on nonzero window extents, which
// SetMapMode and setExtent keep.
double DC::scaleX() const { return static_cast<double>(state.viewportExt.cx) / state.windowExt.cx; }
double DC::scaleY() const { return static_cast<double>(state.viewportExt.cy) / state.windowExt.cy; }

QPoint DC::toDevice(int x, int y) const {
    // The subtraction is done in double, so distant points and origins cannot overflow an int. In
    // MM_LOMETRIC at 96 dpi with both origins at zero, (254, 254) gives (96, -96).
    double dx = (static_cast<double>(x) - state.windowOrg.x) * scaleX() + state.viewportOrg.x;
    double dy = (static_cast<double>(y) - state.windowOrg.y) * scaleY() + state.viewportOrg.y;
    return QPoint(toDeviceInt(dx), toDeviceInt(dy));
}

QPointF DC::toLogicalF(double x, double y) const {
    return QPointF((x - state.viewportOrg.x) / scaleX() + state.windowOrg.x,
                   (y - state.viewportOrg.y) / scaleY() + state.windowOrg.y);
}

// A negative scale swaps the corners, so they are sorted after mapping. In MM_LOMETRIC at 96 dpi,
// y from 0 to 254 maps to 0 and -96, which gives top -96 and height 96.
QRect DC::toDeviceRect(int left, int top, int right, int bottom) const {
    QPoint a = toDevice(left, top), b = toDevice(right, bottom);
    int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    int t = std::min(a.y(), b.y()), bt = std::max(a.y(), b.y());
    return QRect(l, t, r - l, bt - t);
}

// Lengths use the scale without the origins and drop its sign. A short one can round to 0: one
// MM_LOMETRIC unit at 96 dpi is about 0.38 pixels.
int DC::toDeviceWidth(int logical) const { return toDeviceInt(std::abs(logical * scaleX())); }
int DC::toDeviceHeight(int logical) const { return toDeviceInt(std::abs(logical * scaleY())); }
int DC::toLogicalWidth(double device) const { return static_cast<int>(std::floor(std::abs(device / scaleX()) + 0.5)); }
int DC::toLogicalHeight(double device) const {
    return static_cast<int>(std::floor(std::abs(device / scaleY()) + 0.5));
}

namespace {

// Isotropic mode keeps one scale for both axes: the viewport extent shrinks
// on the axis that would be larger.
void keepIsotropic(DCState& s) {
    if (s.mapMode != MM_ISOTROPIC) return;
    double sx = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    double sy = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    // A 100 x 100 window with a 200 x 100 viewport has scales 2 and 1, so the viewport's cx
    // becomes 100. The sign is put back separately, as the scales are absolute values and the axis
    // must keep its direction.
    if (sx < sy) {
        long v = std::lround(sx * std::abs(s.windowExt.cy));
        s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -v : v);
    } else if (sy < sx) {
        long v = std::lround(sy * std::abs(s.windowExt.cx));
        s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -v : v);
    }
}

bool scalable(const DCState& s) { return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC; }

}  // namespace
}  // namespace gdi

using namespace gdi;

int SetMapMode(HDC hdc, int mode) {
    DC* dc = dcOf(hdc);
    // 0 can stand for failure because the modes start at MM_TEXT, which is 1. A successful change
    // of mode leaves both origins as they were.
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DCState& s = dc->state;
    int old = s.mapMode;
    s.mapMode = mode;
    // Logical units per inch of the metric and English modes; y grows upwards.
    int perInch = 0;
    switch (mode) {
    case MM_TEXT: s.windowExt = {1, 1}; s.viewportExt = {1, 1}; return old;
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    case MM_ISOTROPIC: perInch = 254; break;  // starts as MM_LOMETRIC
    case MM_ANISOTROPIC: return old;          // keeps the current extents
    }
    // The two extents describe the same inch, in logical units and in pixels: MM_TWIPS at 96 dpi
    // maps 1440 units to 96 pixels, 15 to a pixel. The minus sign turns the y axis upwards.
    s.windowExt = {perInch, perInch};
    s.viewportExt = {dc->dpiX(), -dc->dpiY()};
    return old;
}

int GetMapMode(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->state.mapMode : 0;
}

namespace {

BOOL setPoint(HDC hdc, POINT DCState::*field, int x, int y, LPPOINT previous, bool offset) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->state.*field;
    if (previous) *previous = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

BOOL getPoint(HDC hdc, POINT DCState::*field, LPPOINT out) {
    DC* dc = dcOf(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

BOOL setExtent(HDC hdc, SIZE DCState::*field, int x, int y, LPSIZE previous) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    SIZE& e = dc->state.*field;
    // The old extent is handed out before the checks, so the caller gets it even when a fixed mode
    // ignores the request or a zero extent is refused.
    if (previous) *previous = e;
    if (!scalable(dc->state)) return TRUE;  // fixed in the other modes
    if (x == 0 || y == 0) return FALSE;
    e = {x, y};
    // This also runs after a window extent is set, so the order of calls matters in MM_ISOTROPIC.
    // Starting at 96 dpi, window 200 x 100 and then viewport 200 x 100 keeps the full viewport;
    // the other order ends with 100 x 50.
    keepIsotropic(dc->state);
    return TRUE;
}

BOOL getExtent(HDC hdc, SIZE DCState::*field, LPSIZE out) {
    DC* dc = dcOf(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT prev) { return setPoint(dc, &DCState::windowOrg, x, y, prev, false); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT prev) {
    return setPoint(dc, &DCState::viewportOrg, x, y, prev, false);
}
BOOL OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT prev) {
    return setPoint(dc, &DCState::windowOrg, x, y, prev, true);
}
BOOL OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT prev) {
    return setPoint(dc, &DCState::viewportOrg, x, y, prev, true);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT out) { return getPoint(dc, &DCState::windowOrg, out); }
BOOL GetViewportOrgEx(HDC dc, LPPOINT out) { return getPoint(dc, &DCState::viewportOrg, out); }
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE prev) { return setExtent(dc, &DCState::windowExt, x, y, prev); }
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE prev) { return setExtent(dc, &DCState::viewportExt, x, y, prev); }
BOOL GetWindowExtEx(HDC dc, LPSIZE out) { return getExtent(dc, &DCState::windowExt, out); }
BOOL GetViewportExtEx(HDC dc, LPSIZE out) { return getExtent(dc, &DCState::viewportExt, out); }

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    DC* dc = dcOf(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint d = dc->toDevice(points[i]);
        points[i] = {d.x(), d.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    DC* dc = dcOf(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPointF l = dc->toLogicalF(points[i].x, points[i].y);
        // Rounds to the nearest logical unit, with no clamping. LPtoDP followed by DPtoLP need not
        // restore a point: x = 1 in MM_LOMETRIC at 96 dpi becomes pixel 0 and comes back as 0.
        points[i] = {static_cast<LONG>(std::floor(l.x() + 0.5)), static_cast<LONG>(std::floor(l.y() + 0.5))};
    }
    return TRUE;
}
