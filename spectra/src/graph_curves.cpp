// The curves and lines of a rendering: the main curve with its factor
// steps, the overlaid spectra, the zero line, the model curves, the cursor,
// work, range, guide and marker lines and the highlighted range.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graph_paint.h"
#include "graph_steps.h"
#include "graph_tools.h"
#include "helpers.h"
#include "renderer.h"
#include "slots.h"
#include "zylmath/zylmath.h"

namespace spectra_renderer {

namespace {

// A coordinate in 0..10000 rounded; what is not a number counts as 0.
LONG clampedPlot(double v) {
    // The negated test is also true for a NaN, since comparing a NaN gives false, so it never
    // reaches the rounding. Plus infinity is caught by the upper limit.
    if (!(v >= 0)) return 0;
    if (v > 10000) return 10000;
    return matRoundD(v);
}

// The y base and span of the slot's y axis: the base is kept in the slot.
struct YAxis {
    bool log = false;
    double base = 0;
    double span = 0;
};

// On a logarithmic axis the base must be positive, so a minimum below 1e-20, zero or negative
// gives way to yFloor. The span is then counted in decades: base 1 and maximum 1000 give 3. A
// linear span is the plain difference.
YAxis yAxisOf(const tagSPCSLOT& s) {
    YAxis a;
    a.log = (s.logMode & SPCLOG_Y) != 0;
    a.base = s.yMinimum;
    if (a.log && !(a.base >= 1e-20)) a.base = s.yFloor;
    a.span = a.log ? std::log10(s.yMaximum / a.base) : s.yMaximum - a.base;
    return a;
}

// Maps a value to 0..10000 over the axis without limiting it, so callers pass the result through
// clampedPlot. Linear with base 100 and span 200, 150 gives 2500; logarithmic with base 1 and span
// 3, 10 gives 3333.
double plotY(const YAxis& a, double v) {
    // An empty, reversed or NaN span would spoil the divisions below, so everything falls on the
    // bottom line.
    if (!(a.span > 0)) return 0;
    if (!a.log) return (v - a.base) * 10000 / a.span;
    // Values with no usable logarithm are put on the base, where the ratio is 1 and the position
    // 0.
    if (!(v >= 1e-20)) v = a.base;
    return std::log10(v / a.base) * 10000 / a.span;
}

// A style that is neither linear nor power is evaluated as an exponential.
double modelValue(LONG style, double p1, double p2, double x) {
    switch (style) {
    case SPCMODEL_LINEAR: return p1 * x + p2;
    case SPCMODEL_POWER: return p1 * std::pow(x, p2);
    default: return p1 * std::exp(p2 * x);
    }
}

// The logical x of a displayed channel as the cursors, range and marker
// lines use it.
LONG channelX(const tagSPCSLOT& s, LONG channel) { return vurChannelToLogX(s, channel, vurXUnitsPerChannel(s)); }

// The factor markers that take part in the display: from the first whose
// channel lies after the first displayed channel.
size_t firstTakingPart(const tagSPCSLOT& s) {
    // The scan stops at the first later marker, so it relies on the markers being in ascending
    // channel order.
    size_t i = 0;
    while (i < s.markers.size() && s.markers[i].channel <= s.first) ++i;
    return i;
}

void drawModel(HDC dc, const tagSPCSLOT& s, LONG style, double p1, double p2) {
    // Equal ends would make the divisor of the position zero.
    if (s.first < 0 || s.last <= s.first) return;
    const POINT o = vurGraphState().offset;
    const YAxis a = yAxisOf(s);
    const bool logX = (s.logMode & SPCLOG_X) != 0;
    std::vector<POINT> points;
    for (LONG n = s.first; n <= s.last; ++n) {
        // Logarithmic positions from the ratio of channel numbers.
        const double t = logX ? std::log10(static_cast<double>(n) / s.first) * 10000 /
                                    std::log10(static_cast<double>(s.last) / s.first)
                              : (n - s.first) * 10000.0 / (s.last - s.first);
        // A ratio to channel 0 gives no finite position; such points are left out before the
        // rounding.
        if (!std::isfinite(t)) continue;
        const double v = modelValue(style, p1, p2, vurChannelToX(s.header, n));
        points.push_back({matRoundD(t) + o.x, clampedPlot(plotY(a, v)) + o.y});
    }
    vurPolyline(dc, points.data(), static_cast<int>(points.size()));
}

// The factor of a step as its text measured, centred on the step's x and
// between the two y values, kept inside the plot.
void drawFactorText(HDC dc, double factor, POINT step, LONG otherY) {
    const POINT o = vurGraphState().offset;
    char text[64];
    std::snprintf(text, sizeof text, "%.0lf x", factor);
    const SIZE size = textSize(dc, SPCFONT_AXIS, text);
    LONG left = step.x - size.cx / 2;
    // Logical y grows upwards and the text hangs down from its top, so half the height is added to
    // the middle of the step.
    LONG top = (step.y + otherY) / 2 + size.cy / 2;
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the text is wider than the plot.
    left = std::clamp<LONG>(left, o.x, std::max<LONG>(o.x, o.x + 10000 - size.cx));
    top = std::clamp<LONG>(top, std::min<LONG>(o.y + size.cy, o.y + 10000), o.y + 10000);
    drawText(dc, SPCFONT_AXIS, left + size.cx / 2, top, TA_CENTER | TA_TOP, text);
}

}  // namespace

CurveSpan displayedSpan(const tagSPCSLOT& s) {
    // The header and the stored values may disagree; the smaller count keeps each index inside the
    // values.
    const LONG channels = static_cast<LONG>(std::min<size_t>(s.header.channels, s.values.size()));
    CurveSpan span;
    if (channels <= 0 || s.first < 0 || s.first >= channels) return span;
    span.first = s.first;
    span.last = std::min(s.last, channels - 1);
    // A logarithm needs a positive x, so leading channels up to half a step are skipped. The
    // channel count is kept where the data allows: when channel 0 is skipped and count is 100, the
    // span becomes 1..100.
    if (s.logMode & SPCLOG_X) {
        while (span.first < channels - 1 && vurChannelToX(s.header, span.first) <= s.header.xStep / 2) ++span.first;
        span.last = std::min<LONG>(span.first + static_cast<LONG>(s.count) - 1, channels - 1);
    }
    return span;
}

// Fills drawing from index 0, so the point of channel c is at c - span.first; drawMainCurve and
// invertRange index it that way. It also sets the markers' step positions and yDrawBase, so it has
// to run before drawMainCurve. The result is the number of valid points.
size_t computeCurve(tagSPCSLOT& s, CurveSpan& span) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    span = displayedSpan(s);
    const LONG first = span.first, last = span.last;
    const bool logX = (s.logMode & SPCLOG_X) != 0;
    const YAxis a = yAxisOf(s);
    s.yDrawBase = a.base;
    if (first > last) return 0;
    const double xFirst = vurChannelToX(s.header, first);
    const double xSpan = logX ? std::log10(vurChannelToX(s.header, last) / xFirst) : last - first;
    // The buffer only grows here, so its size can exceed the number of points of this curve.
    if (s.drawing.size() < s.values.size()) s.drawing.resize(s.values.size());
    size_t marker = firstTakingPart(s);
    double factor = 1.0;
    size_t n = 0;
    for (LONG c = first; c <= last; ++c, ++n) {
        const double t = logX ? std::log10(vurChannelToX(s.header, c) / xFirst) : c - first;
        const LONG x = (xSpan > 0 ? matRoundD(t * 10000 / xSpan) : 0) + g.offset.x;
        const double value = s.values[static_cast<size_t>(c)];
        // The step position takes the factor before this marker, the curve point the one after it.
        // With value 50 and a first factor of 10, the marker lies at 50 and the point at 500.
        // Markers on one channel multiply, and those skipped by a logarithmic start take effect at
        // the first point.
        for (; marker < s.markers.size() && s.markers[marker].channel <= c; ++marker) {
            tagSPCMARKER& m = s.markers[marker];
            m.logicalX = x;
            m.logicalY = clampedPlot(plotY(a, value * factor)) + g.offset.y;
            factor *= m.factor;
        }
        s.drawing[n] = POINT{x, clampedPlot(plotY(a, value * factor)) + g.offset.y};
    }
    return n;
}

void drawCursors(HDC dc, const tagSPCSLOT& s) {
    const POINT o = vurGraphState().offset;
    const LONG xCursors[2] = {s.xCursor1, s.xCursor2};
    const LONG yCursors[2] = {s.yCursor1, s.yCursor2};
    for (int i = 0; i < 2; ++i) {
        PenScope pen(dc, i == 0 ? PEN_CURSOR1 : PEN_CURSOR2);
        // x cursors hold channels and must be converted, while y cursors already hold plot
        // positions. An unset y cursor of -1 fails the range test.
        if (s.xCursorsOn && xCursors[i] >= s.first && xCursors[i] <= s.last) plotHeightLine(dc, channelX(s, xCursors[i]));
        if (s.yCursorsOn && yCursors[i] >= 0 && yCursors[i] <= 10000)
            line(dc, o.x, o.y + yCursors[i], o.x + 10000, o.y + yCursors[i]);
    }
}

void drawOverlays(HDC dc, tagSPCSLOT& s) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    if (s.first < 0 || s.last < s.first) return;
    const bool logX = (s.logMode & SPCLOG_X) != 0;
    const YAxis a = yAxisOf(s);
    for (const tagSPCOVERLAY& e : s.overlays) {
        tagSPCSLOT* other = e.slotIndex >= 0 ? vurSlot(static_cast<WORD>(e.slotIndex)) : nullptr;
        // Both factors are divisors. The slot itself is excluded because its own curve points
        // would be overwritten by the buffer use below.
        if (!other || !other->inUse || other == &s || e.xFactor == 0 || e.yFactor == 0) continue;
        const LONG channels = static_cast<LONG>(std::min<size_t>(other->header.channels, other->values.size()));
        // The overlay's points are built in the other slot's drawing buffer, replacing whatever
        // curve was computed there.
        other->drawing.assign(static_cast<size_t>(std::max<LONG>(channels, 0)), POINT{0, 0});
        // The displayed limits are converted back into the overlay's own x: with offset 10 and
        // factor 2, a displayed 30 is its 10. Positions are then measured between these limits.
        const double xFirst = (vurChannelToX(s.header, s.first) - e.xOffset) / e.xFactor;
        const double xLast = (vurChannelToX(s.header, s.last) - e.xOffset) / e.xFactor;
        const double xSpan = logX ? std::log10(xLast / xFirst) : xLast - xFirst;
        LONG from = vurXToChannel(other->header, xFirst), to = vurXToChannel(other->header, xLast);
        if (from >= channels || !(xSpan != 0) || !std::isfinite(xSpan)) continue;
        from = std::clamp<LONG>(from, 0, channels - 1);
        to = std::clamp<LONG>(to, 0, channels - 1);
        // Fewer than three channels are not drawn; this also drops a reversed range.
        if (to - from < 2) continue;
        size_t count = 0;
        for (LONG c = from; c <= to; ++c) {
            const double xc = vurChannelToX(other->header, c);
            const double t = logX ? std::log10(xc / xFirst) : xc - xFirst;
            if (!std::isfinite(t)) continue;
            const double v = other->values[static_cast<size_t>(c)] / e.yFactor + e.yOffset;
            other->drawing[count++] =
                POINT{matRoundD(t * 10000 / xSpan) + g.offset.x, clampedPlot(plotY(a, v)) + g.offset.y};
        }
        PenScope pen(dc, PS_SOLID, 1, overlayColour(e.colour));
        if (pen.ok()) vurPolyline(dc, other->drawing.data(), static_cast<int>(count));
    }
}

// Draws the curve in pieces, broken at each visible factor step. A piece ends one point before the
// marker's channel, a solid line leads on to the step position and a dotted one to the rescaled
// point. With span.first 10 and a marker at 15, the first piece is points 0..4 and the next starts
// at 5.
void drawMainCurve(HDC dc, tagSPCSLOT& s, const CurveSpan& span, size_t count) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    if (count > 0) {
        PenScope pen(dc, PEN_CURVE);
        if (!pen.ok()) return;
        const POINT* points = s.drawing.data();
        size_t start = 0;
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour = SetTextColor(dc, kStepTextColour);
        for (size_t i = firstTakingPart(s); i < s.markers.size() && s.markers[i].channel < span.last; ++i) {
            const tagSPCMARKER& m = s.markers[i];
            // Beyond this test the index is at least 1, so the point before it exists.
            if (m.channel <= span.first) continue;
            const size_t at = static_cast<size_t>(m.channel - span.first);
            const POINT before = points[at - 1], here = points[at], step{m.logicalX, m.logicalY};
            // Without a visible jump the marker does not break the curve, and the current piece
            // runs on.
            if (before.y == here.y) continue;
            vurPolyline(dc, points + start, static_cast<int>(at - start));
            line(dc, before.x, before.y, step.x, step.y);
            {
                // The inner scope ends before the text, which puts the curve pen back for the next
                // piece.
                PenScope dotted(dc, PS_DOT, 1, kCurveColour);
                line(dc, step.x, step.y, here.x, here.y);
            }
            drawFactorText(dc, m.factor, step, here.y);
            start = at;
        }
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
        vurPolyline(dc, points + start, static_cast<int>(count - start));
    }
    // The zero line of a linear y axis that crosses 0.
    if (!(s.logMode & SPCLOG_Y) && s.yDrawBase < 0 && s.yMaximum > 0 && s.yMaximum > s.yMinimum) {
        // With base -50 and maximum 150, zero lies at 50 / 200 of the height, which is 2500.
        const LONG y = matRoundD(-s.yDrawBase / (s.yMaximum - s.yMinimum) * 10000);
        line(dc, g.offset.x, g.offset.y + y, g.offset.x + 10000, g.offset.y + y);
    }
}

void drawWorkItems(HDC dc, tagSPCSLOT& s) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    if (g.workStyle >= SPCMODEL_LINEAR && g.workStyle <= SPCMODEL_EXPONENTIAL)
        drawModel(dc, s, g.workStyle, g.workP1, g.workP2);
    for (const tagSPCBACKGROUND& b : g.background)
        if (b.shown) drawModel(dc, s, b.style, b.p1, b.p2);
    for (int i = 0; i < 2; ++i)
        if (g.workLineShown[i]) plotHeightLine(dc, vurXToLogX(s, g.workLineX[i]));
    if (g.rangeLines) {
        for (LONG c : {g.rangeFrom, g.rangeTo})
            if (c >= s.first && c <= s.last) plotHeightLine(dc, channelX(s, c));
    }
    const tagSPCGUIDELINES& guide = g.guide;
    if (guide.kind & 7) {
        // The guide pen is borrowed: it is deselected afterwards but not deleted.
        HGDIOBJ old = guide.pen ? SelectObject(dc, guide.pen) : nullptr;
        const POINT o = g.offset;
        if (guide.kind & 1) line(dc, o.x + guide.lineA[0], o.y + guide.lineA[1], o.x + guide.lineA[2], o.y + guide.lineA[3]);
        if (guide.kind & 2) line(dc, o.x + guide.lineB[0], o.y + guide.lineB[1], o.x + guide.lineB[2], o.y + guide.lineB[3]);
        if (guide.kind & 4) {
            line(dc, o.x + guide.pointA[0], o.y + guide.pointA[1], o.x + guide.pointB[0], o.y + guide.pointB[1]);
            const DWORD kind = vurMeasuringMode();
            // These modes add a horizontal leg from point A to below or above point B.
            if (kind == 4 || kind == 5 || kind == 8)
                line(dc, o.x + guide.pointA[0], o.y + guide.pointA[1], o.x + guide.pointB[0], o.y + guide.pointA[1]);
        }
        if (old) SelectObject(dc, old);
    }
    // Marker lines on the first or last displayed channel are left out, unlike the range lines,
    // which include both ends.
    for (LONG c : g.markerLines)
        if (c > s.first && c < s.last) plotHeightLine(dc, channelX(s, c));
}

void invertRange(HDC dc, const tagSPCSLOT& s, const CurveSpan& span) {
    const tagSPCGRAPHSTATE& g = vurGraphState();
    // A range that only touches an end of the span would have no width and is not inverted.
    if (!(g.rangeFrom < span.last && g.rangeTo > span.first)) return;
    const LONG from = std::max(g.rangeFrom, span.first), to = std::min(g.rangeTo, span.last);
    // For span 100..500 and range 50..200, the range is cut to 100..200 and the indices are 0 and
    // 100.
    const size_t a = static_cast<size_t>(from - span.first), b = static_cast<size_t>(to - span.first);
    if (b >= s.drawing.size()) return;
    // The points already contain the x offset, so only the y limits add theirs.
    RECT band{s.drawing[a].x, g.offset.y + 10000, s.drawing[b].x, g.offset.y};
    InvertRect(dc, &band);
}

}  // namespace spectra_renderer
