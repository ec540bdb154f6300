/*
 * Works out the shape of an arrow head from two points, a style and a pen width. The outline and
 * the drawing both start from repMakeArrowHead(), so they agree on which heads exist. A head that
 * cannot be made comes back with style none; the callers therefore go by the style in the result,
 * not by the one they asked for.
 */
#include "line_arrow_head.h"

#include <zylmath/geometry2d.h>
#include <zylmath/zylmath.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHeadHalfAngle = 26.0;
constexpr double kAcrossAngle = 90.0;
constexpr DWORD kSquarePen = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER;
constexpr DWORD kRoundPen = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND;

// The lower limit keeps heads visible on thin lines: a triangle is 15 long at width 5 and 20 at
// width 10. Unknown styles give 0, which repMakeArrowHead() takes as no head.
double headLength(int style, double w) {
    switch (style) {
    case REP_ARROW_TRIANGLE:
    case REP_ARROW_BARBED: return std::max(2 * w, 15.0);
    case REP_ARROW_OPEN: return std::max(4 * w, 15.0);
    case REP_ARROW_BAR: return std::max(1.5 * w, 8.0);
    case REP_ARROW_DOT: return std::max(w, 5.0);
    case REP_ARROW_DIAMOND: return std::max(1.5 * w, 5.0);
    default: return 0;
    }
}

POINT rounded(double x, double y) { return POINT{matRoundD(x), matRoundD(y)}; }

// The point at `t` along F-T (0 at F, 1 at T), rounded.
POINT along(POINT from, POINT tip, double t) {
    return rounded(from.x + (tip.x - from.x) * t, from.y + (tip.y - from.y) * t);
}

// A dot at (100, 100) on a line of width 3 has extent 5 and gets the box 95 to 105 both ways.
RECT boxAbout(POINT tip, double extent) {
    const POINT low = rounded(tip.x - extent, tip.y - extent), high = rounded(tip.x + extent, tip.y + extent);
    return RECT{low.x, low.y, high.x, high.y};
}

}  // namespace

bool repArrowCutsLine(int style) {
    return style == REP_ARROW_TRIANGLE || style == REP_ARROW_OPEN || style == REP_ARROW_BARBED;
}

RepArrowHead repMakeArrowHead(POINT from, POINT tip, int style, int width) {
    RepArrowHead head;
    const double w = width, length = headLength(style, w);
    // A dot needs no shaft direction, so it is finished before the corners are computed and exists
    // even when both points coincide.
    if (style == REP_ARROW_DOT) {
        head.style = style;
        head.box = boxAbout(tip, length);
        return head;
    }
    if (length == 0) return head;
    const VEC4 f{double(from.x), double(from.y), 0, 1}, t{double(tip.x), double(tip.y), 0, 1};
    VEC4 c1{}, c2{};
    // At 90 degrees the corners lie straight across the shaft at the tip, as a bar and the middle
    // of a diamond need.
    const double angle = style == REP_ARROW_BAR || style == REP_ARROW_DIAMOND ? kAcrossAngle : kHeadHalfAngle;
    if (!matComputeArrow(&f, &t, angle, 1, length, &c1, &c2)) return head;
    const POINT corner1 = rounded(c1.x, c1.y), corner2 = rounded(c2.x, c2.y);
    const double d = std::hypot(double(tip.x - from.x), double(tip.y - from.y));
    head.style = style;
    switch (style) {
    case REP_ARROW_BARBED: {
        // For width 10 the length is 20 and the notch 12; on a shaft from (0, 0) to (100, 0) it
        // lies at 0.88 of the way, at (88, 0).
        const double notch = (w < 5 ? 0.5 : 0.6) * length;
        head.points = {tip, corner1, along(from, tip, 1 - notch / d), corner2};
        break;
    }
    case REP_ARROW_DIAMOND:
        // The second factor is above 1, so that point lies beyond the tip: with width 10 and a
        // shaft of 100 the two points are at 85 and 115.
        head.points = {along(from, tip, 1 - length / d), corner1, along(from, tip, 1 + length / d), corner2};
        break;
    default: head.points = {tip, corner1, corner2}; break;
    }
    return head;
}

std::vector<POINT> repArrowOutline(POINT from, POINT tip, int style, int width) {
    const RepArrowHead head = repMakeArrowHead(from, tip, style, width);
    switch (head.style) {
    case REP_ARROW_TRIANGLE:
    case REP_ARROW_BARBED: return head.points;
    case REP_ARROW_OPEN:
    case REP_ARROW_BAR:
    case REP_ARROW_DIAMOND: {
        // A square about the tip whose half-side is the head's length.
        const RECT box = boxAbout(tip, headLength(head.style, width));
        return {POINT{box.left, box.top}, POINT{box.right, box.bottom}};
    }
    case REP_ARROW_DOT: return {POINT{head.box.left, head.box.top}, POINT{head.box.right, head.box.bottom}};
    default: return {};
    }
}

void repDrawArrowHead(HDC dc, POINT from, POINT tip, int style, int width, const LOGBRUSH& brush) {
    const RepArrowHead head = repMakeArrowHead(from, tip, style, width);
    if (head.style == REP_ARROW_NONE) return;
    MoveToEx(dc, tip.x, tip.y, nullptr);
    HPEN square = ExtCreatePen(kSquarePen, DWORD(width), &brush, 0, nullptr);
    HPEN round = ExtCreatePen(kRoundPen, DWORD(width), &brush, 0, nullptr);
    // The DC's own pen is remembered here, once. Selecting the round pen later must not overwrite
    // it, since it is put back at the end.
    HGDIOBJ previous = SelectObject(dc, square);
    const std::vector<POINT>& p = head.points;
    switch (head.style) {
    case REP_ARROW_OPEN:
        SelectObject(dc, round);
        [[fallthrough]];
    case REP_ARROW_BAR:
        LineTo(dc, p[1].x, p[1].y);
        // LineTo() has moved the current position to the first corner, so the second stroke must
        // return to the tip.
        MoveToEx(dc, tip.x, tip.y, nullptr);
        LineTo(dc, p[2].x, p[2].y);
        break;
    case REP_ARROW_DOT:
        SelectObject(dc, round);
        Ellipse(dc, head.box.left, head.box.top, head.box.right, head.box.bottom);
        break;
    default: Polygon(dc, p.data(), int(p.size())); break;
    }
    // The old pen goes back first, because GDI does not delete a pen that is still selected in a
    // DC.
    SelectObject(dc, previous);
    DeleteObject(square);
    DeleteObject(round);
}
