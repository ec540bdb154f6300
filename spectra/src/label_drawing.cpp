// A slot's labels on its graph: absolute ones at their place, anchored
// ones following the curve at their channel (kept to the plot), each with
// its measured text rectangle kept in the record, and a line or an arrow
// from the curve to the text.
#include <cmath>
#include <cstring>
#include <string>

#include "graph_paint.h"
#include "graph_steps.h"
#include "markers.h"
#include "renderer.h"
#include "slots.h"
#include "zylmath/zylmath.h"

namespace spectra_renderer {

namespace {

// The middle of the text rectangle's horizontal edge nearer to the point.
POINT nearerEdge(const RECT& text, POINT curve) {
    return POINT{(text.left + text.right) / 2, curve.y > text.top ? text.top : text.bottom};
}

void drawLabel(HDC dc, tagSPCSLOT& s, tagSPCLABEL& l) {
    const POINT o = vurGraphState().offset;
    POINT at{};
    POINT curve{};
    const bool anchored = !(l.flags & SPCLABEL_ABSOLUTE);
    if (anchored) {
        if (l.anchor < s.first || l.anchor > s.last) return;
        const double factor = vurMarkerFactorAt(s, l.anchor);
        LONG y = 0;
        if (!vurChannelToLogY(0, static_cast<DWORD>(l.anchor), s, &y, vurYUnitsPerValue(s), factor)) return;
        const LONG x = vurChannelToLogX(s, l.anchor, vurXUnitsPerChannel(s));
        curve = POINT{o.x + x, o.y + y};
        at = POINT{curve.x + l.xOffset, curve.y + l.yPosition};
    } else {
        at = POINT{o.x + l.absoluteX, o.y + l.absoluteY};
    }
    const std::string text(l.text, strnlen(l.text, sizeof l.text));
    const SIZE size = textSize(dc, SPCFONT_AXIS, text);
    if (l.flags & SPCLABEL_CENTRED) at.x -= size.cx / 2;
    const RECT box{at.x, at.y, at.x + size.cx, at.y - size.cy};
    // Kept in plot coordinates: the label dialog reads it against the view.
    l.textRect = RECT{box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
    const int saved = SaveDC(dc);
    if (anchored) IntersectClipRect(dc, o.x, o.y + 10000, o.x + 10000, o.y);
    drawText(dc, SPCFONT_AXIS, at.x, at.y, TA_LEFT | TA_TOP, text);
    if (l.flags & SPCLABEL_SELECTED) {
        PenScope dotted(dc, PEN_DOTTED);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, oldBrush);
    }
    if (anchored && curve.x >= o.x) {
        const POINT edge = nearerEdge(box, curve);
        if (l.flags & SPCLABEL_LINE) {
            PenScope frame(dc, PEN_FRAME);
            line(dc, curve.x, curve.y, edge.x, edge.y);
        } else if (l.flags & SPCLABEL_ARROW) {
            drawArrow(dc, edge, curve);
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace

void drawArrow(HDC dc, POINT text, POINT curve) {
    static constexpr POINT shape[8] = {{20, 0}, {0, -5}, {100, -5}, {100, -15}, {150, 0}, {100, 15}, {100, 5}, {0, 5}};
    const double dx = curve.x - text.x, dy = curve.y - text.y;
    const double length = std::hypot(dx, dy), angle = std::atan2(dy, dx);
    const double c = std::cos(angle), s = std::sin(angle);
    POINT points[8];
    for (int i = 0; i < 8; ++i) {
        const double x = shape[i].x * length / 150, y = shape[i].y * 10000.0 / 1500;
        points[i] = POINT{text.x + matRoundD(x * c - y * s), text.y + matRoundD(x * s + y * c)};
    }
    PenScope pen(dc, PS_SOLID, 1, kArrowColour);
    HBRUSH brush = CreateSolidBrush(kArrowColour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, 8);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void drawLabels(HDC dc, tagSPCSLOT& s) {
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    for (tagSPCLABEL& l : s.labels)
        if (!(l.flags & SPCLABEL_HIDDEN) && l.text[0]) drawLabel(dc, s, l);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

}  // namespace spectra_renderer
