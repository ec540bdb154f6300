// A curve's points: construction with its drawing objects, the reset types,
// the checked control points and the mapping between curve units and the
// pixels of its drawing rectangle.
#include <pixutil/curve_control.h>
#include <zylmath/zylmath.h>

#include <algorithm>

#include "curve.h"

namespace pixutil {
namespace {

constexpr COLORREF kCurveWhite = 0xFFFFFF;
constexpr COLORREF kCurveGrey = 0x888888;
constexpr COLORREF kCurveBlack = 0x000000;

// Clearing the handle makes a second release harmless, and lets SetColours run in the constructor
// while the handles are still null.
template <class Handle>
void releaseObject(Handle& object)
{
    if (object != nullptr) ::DeleteObject(object);
    object = nullptr;
}

}  // namespace

CBmpxCurve::CBmpxCurve(int defaultType) : m_defaultType(defaultType)
{
    m_backgroundBrush = ::CreateSolidBrush(kCurveWhite);
    m_backgroundPen = ::CreatePen(PS_SOLID, 1, kCurveWhite);
    m_gridPen = ::CreatePen(PS_SOLID, 1, kCurveGrey);
    // The inner points' fill stays white whatever colours are set, so it is created here and freed
    // in the destructor, outside ReleaseColours.
    m_innerBrush = ::CreateSolidBrush(kCurveWhite);
    SetColours(kCurveBlack, kCurveBlack, kCurveBlack, kCurveBlack);
    Reset(defaultType);
}

CBmpxCurve::~CBmpxCurve()
{
    ReleaseColours();
    releaseObject(m_backgroundBrush);
    releaseObject(m_backgroundPen);
    releaseObject(m_gridPen);
    releaseObject(m_innerBrush);
}

void CBmpxCurve::ReleaseColours()
{
    releaseObject(m_curvePen);
    releaseObject(m_selectedBrush);
    releaseObject(m_selectedPen);
    releaseObject(m_endBrush);
    releaseObject(m_endPen);
    releaseObject(m_innerPen);
}

// Frees the previous set first, so repeated calls do not pile up GDI objects. None of them may be
// selected into a device context at that moment, since DeleteObject fails on a selected pen or
// brush.
void CBmpxCurve::SetColours(COLORREF curve, COLORREF endPoint, COLORREF selected, COLORREF innerPoint)
{
    ReleaseColours();
    m_curvePen = ::CreatePen(PS_SOLID, 1, curve);
    m_endBrush = ::CreateSolidBrush(endPoint);
    m_endPen = ::CreatePen(PS_SOLID, 1, endPoint);
    m_selectedBrush = ::CreateSolidBrush(selected);
    m_selectedPen = ::CreatePen(PS_SOLID, 1, selected);
    m_innerPen = ::CreatePen(PS_SOLID, 1, innerPoint);
}

// Changes control points and selection but not the table; the caller runs ComputeTable afterwards.
void CBmpxCurve::Reset(int type)
{
    if (type == CRVCTL_DEFAULT_TYPE) type = m_defaultType;
    const int w = m_xMaximum, h = m_yMaximum;
    switch (type) {
    case CRVCTL_HIGH_LINE: m_points[0] = {0, h}, m_points[1] = {w, h}, m_pointCount = 2; break;
    case CRVCTL_LOW_LINE: m_points[0] = {0, 0}, m_points[1] = {w, 0}, m_pointCount = 2; break;
    case CRVCTL_INVERSE: m_points[0] = {0, h}, m_points[1] = {w, 0}, m_pointCount = 2; break;
    // The middle point uses integer division: with an x maximum of 255 it lies at x 127.
    case CRVCTL_VALLEY: m_points[0] = {0, h}, m_points[1] = {w / 2, 0}, m_points[2] = {w, h}, m_pointCount = 3; break;
    case CRVCTL_PEAK: m_points[0] = {0, 0}, m_points[1] = {w / 2, h}, m_points[2] = {w, 0}, m_pointCount = 3; break;
    // Any other type, including a default type that was read from a file unchecked, ends up as the
    // rising diagonal.
    default: m_points[0] = {0, 0}, m_points[1] = {w, h}, m_pointCount = 2; break;
    }
    m_selected = -1;
}

// The check comes before the first write, so a refused set leaves points and selection alone. The
// table is left for the caller to recompute.
BOOL CBmpxCurve::SetPoints(const CurvePoint* points, unsigned count)
{
    if (!PointsFit(points, count, m_xMaximum, m_yMaximum)) return FALSE;
    std::copy(points, points + count, m_points);
    m_pointCount = count;
    m_selected = -1;
    return TRUE;
}

// Curve y grows upwards and client y downwards, hence the subtraction from the bottom. In a
// rectangle from (1, 1) to (256, 256) with both maxima 255, point (0, 0) lands on (1, 256) and
// (255, 255) on (256, 1).
POINT CBmpxCurve::ToClient(CurvePoint point) const
{
    const RECT& r = m_drawRect;
    return POINT{matRoundD(double(point.x) * (r.right - r.left) / m_xMaximum + r.left),
                 matRoundD(r.bottom - double(point.y) * (r.bottom - r.top) / m_yMaximum)};
}

// Does not limit the result: in that same rectangle client x 0 gives curve x -1. Callers that
// store the point clamp it first.
CurvePoint CBmpxCurve::FromClient(POINT client) const
{
    const RECT& r = m_drawRect;
    return CurvePoint{matRoundD((client.x - r.left) / (double(r.right - r.left) / m_xMaximum)),
                      matRoundD((r.bottom - client.y) / (double(r.bottom - r.top) / m_yMaximum))};
}

}  // namespace pixutil
