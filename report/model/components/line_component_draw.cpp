// Drawing a report line: the polyline with the line's own pen, its ends
// moved back under heads that have a tip, then the heads.
#include "line_component.h"

#include "line_arrow_head.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Geometric pen with square end caps and mitre joins; the kit's dash bits
// of the line's style are kept.
constexpr DWORD kLineStyleKept = 0x5EFF;
constexpr DWORD kLinePen = PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER;

// A coordinate truncated toward zero; a stored page's absurd pen width may
// carry it beyond the coordinate range, where it stays at the range's end.
LONG truncated(double value) {
    return LONG(std::clamp(value, double(std::numeric_limits<LONG>::min()), double(std::numeric_limits<LONG>::max())));
}

// The point at `t` along a-b.
POINT truncatedAlong(POINT a, POINT b, double t) {
    return POINT{truncated(a.x + (b.x - a.x) * t), truncated(a.y + (b.y - a.y) * t)};
}

double distance(POINT a, POINT b) { return std::hypot(double(b.x - a.x), double(b.y - a.y)); }

}  // namespace

void CZylReportLineComponent::OnDraw(HDC dc) const {
    const std::vector<POINT> points = PagePoints();
    const size_t n = points.size();
    if (IsTracking()) {
        Polyline(dc, points.data(), int(n));
        return;
    }
    const CODLineProperties line = GetLineProperties();
    const int w = penWidth();
    const LOGBRUSH brush{BS_SOLID, line.m_color, 0};
    HPEN pen = ExtCreatePen((DWORD(line.m_style) & kLineStyleKept) | kLinePen, DWORD(w), &brush, 0, nullptr);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    std::vector<POINT> cut = points;
    const int startStyle = GetStartArrow(), endStyle = GetEndArrow();
    if (n >= 2) {
        const double last = distance(points[n - 2], points[n - 1]), first = distance(points[0], points[1]);
        if (repArrowCutsLine(endStyle) && last != 0)
            cut[n - 1] = truncatedAlong(points[n - 2], points[n - 1], 1 - w / last);
        if (repArrowCutsLine(startStyle) && first != 0) cut[0] = truncatedAlong(points[0], points[1], w / first);
    }
    Polyline(dc, cut.data(), int(n));
    SelectObject(dc, previousPen);
    DeleteObject(pen);
    // A transparent line (the null pen) shows no heads either.
    if (n < 2 || line.m_style == PS_NULL) return;
    HBRUSH fill = CreateSolidBrush(line.m_color);
    HGDIOBJ previousBrush = SelectObject(dc, fill);
    repDrawArrowHead(dc, points[n - 2], points[n - 1], endStyle, w, brush);
    repDrawArrowHead(dc, points[1], points[0], startStyle, w, brush);
    SelectObject(dc, previousBrush);
    DeleteObject(fill);
}
