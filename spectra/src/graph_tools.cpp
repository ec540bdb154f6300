// The work overlays of the spectrum window, the logical coordinates of its
// graph, the displayed x range and labels added by commands.
#include "graph_tools.h"

#include <afx/view.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "helpers.h"
#include "module.h"
#include "renderer.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"

namespace spectra_graph_tools {

struct Overlays {
    LONG bandKind = -1;
    double bandA = 0, bandB = 0;
    double lineX[2] = {0, 0};
    DWORD lineShown[2] = {0, 0};
    DWORD rangeShown = 0, rangeAsLines = 0;
    LONG rangeFrom = 0, rangeTo = -1;
    bool guideShown = false;
    tagSPCGUIDELINES guide{};
    LONG lastLogX = 0;
    DWORD pickMode = 0;
    DWORD measuringMode = 0;
    HPEN black = nullptr;
    HPEN blue = nullptr;
};

Overlays& overlays() {
    static auto* o = new Overlays;
    return *o;
}

// The logical y of a value on the slot's y axis, kept to the plot.
LONG logicalY(const tagSPCSLOT& s, double v) {
    const double base = s.yDrawBase;
    double y;
    if (s.logMode & SPCLOG_Y) {
        if (!(v > 0) || !(base > 0) || !(s.yMaximum > base)) return 0;
        y = std::log10(v / base) * 10000 / std::log10(s.yMaximum / base);
    } else {
        y = s.yMaximum > base ? (v - base) * 10000 / (s.yMaximum - base) : 0;
    }
    if (!(y >= 0)) y = 0;
    return y > 10000 ? 10000 : matRoundD(y);
}

double bandValue(LONG kind, double a, double b, double x) {
    switch (kind) {
    case 0: return a * x + b;
    case 1: return a * std::pow(x, b);
    default: return a * std::exp(b * x);
    }
}

void vertical(HDC dc, POINT o, LONG x) {
    if (x < 0 || x > 10000) return;
    MoveToEx(dc, o.x + x, o.y, nullptr);
    LineTo(dc, o.x + x, o.y + 10000);
}

LONG channelLogX(const tagSPCSLOT& s, LONG channel) {
    return vurChannelToLogX(s, channel, vurXUnitsPerChannel(s));
}

}  // namespace spectra_graph_tools

DWORD& vurPickModeFlag() { return spectra_graph_tools::overlays().pickMode; }
DWORD& vurMeasuringMode() { return spectra_graph_tools::overlays().measuringMode; }

HPEN vurBlackPen() {
    auto& o = spectra_graph_tools::overlays();
    if (!o.black) o.black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    return o.black;
}

HPEN vurBluePen() {
    auto& o = spectra_graph_tools::overlays();
    if (!o.blue) o.blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    return o.blue;
}

void vurSetWorkBand(LONG kind, double a, double b, double x1, DWORD shown1, double x2, DWORD shown2) {
    auto& o = spectra_graph_tools::overlays();
    o.bandKind = kind;
    o.bandA = a;
    o.bandB = b;
    o.lineX[0] = x1;
    o.lineShown[0] = shown1;
    o.lineX[1] = x2;
    o.lineShown[1] = shown2;
}

void vurSetRangeMarker(DWORD shown, LONG from, LONG to, DWORD asLines) {
    auto& o = spectra_graph_tools::overlays();
    if (shown && to <= from) return;
    o.rangeShown = shown;
    o.rangeFrom = from;
    o.rangeTo = to;
    o.rangeAsLines = asLines;
    vurInvalidateGraph(16);
}

void vurSetGuideLines(const tagSPCGUIDELINES* guide) {
    auto& o = spectra_graph_tools::overlays();
    o.guideShown = guide != nullptr;
    o.guide = guide ? *guide : tagSPCGUIDELINES{};
    vurInvalidateGraph(16);
}

void vurDrawWorkOverlays(HDC dc, tagSPCSLOT& s, POINT origin) {
    namespace gt = spectra_graph_tools;
    auto& o = gt::overlays();
    if (s.first < 0 || s.last <= s.first || static_cast<size_t>(s.last) >= s.values.size()) return;
    HGDIOBJ oldPen = SelectObject(dc, vurBlackPen());
    if (o.rangeShown) {
        const LONG from = std::max(o.rangeFrom, s.first), to = std::min(o.rangeTo, s.last);
        if (o.rangeAsLines) {
            if (o.rangeFrom >= s.first && o.rangeFrom <= s.last) gt::vertical(dc, origin, gt::channelLogX(s, o.rangeFrom));
            if (o.rangeTo >= s.first && o.rangeTo <= s.last) gt::vertical(dc, origin, gt::channelLogX(s, o.rangeTo));
        } else if (from < to) {
            RECT band{origin.x + gt::channelLogX(s, from), origin.y + 10000, origin.x + gt::channelLogX(s, to), origin.y};
            HBRUSH brush = CreateSolidBrush(RGB(200, 200, 255));
            FillRect(dc, &band, brush);
            DeleteObject(brush);
        }
    }
    if (o.bandKind >= 0 && o.bandKind <= 2) {
        std::vector<POINT> points;
        for (LONG n = s.first; n <= s.last; ++n) {
            const double v = gt::bandValue(o.bandKind, o.bandA, o.bandB, vurChannelToX(s.header, n));
            if (!std::isfinite(v)) continue;
            points.push_back({origin.x + gt::channelLogX(s, n), origin.y + gt::logicalY(s, v)});
        }
        if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    const LONG kept = o.lastLogX;  // drawing does not move the next pick's start
    for (int i = 0; i < 2; ++i)
        if (o.lineShown[i]) gt::vertical(dc, origin, vurXToLogX(s, o.lineX[i]));
    o.lastLogX = kept;
    if (o.guideShown && o.guide.pen) {
        SelectObject(dc, o.guide.pen);
        const tagSPCGUIDELINES& g = o.guide;
        auto segment = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
            MoveToEx(dc, origin.x + x1, origin.y + y1, nullptr);
            LineTo(dc, origin.x + x2, origin.y + y2);
        };
        if (g.kind & 1) segment(g.lineA[0], g.lineA[1], g.lineA[2], g.lineA[3]);
        if (g.kind & 2) segment(g.lineB[0], g.lineB[1], g.lineB[2], g.lineB[3]);
        if (g.kind & 4) {
            segment(g.pointA[0], g.pointA[1], g.pointB[0], g.pointB[1]);
            const DWORD mode = o.measuringMode;
            if (mode == 4 || mode == 5 || mode == 8) segment(g.pointA[0], g.pointA[1], g.pointB[0], g.pointA[1]);
        }
    }
    SelectObject(dc, oldPen);
}

LONG vurXToLogX(const tagSPCSLOT& s, double x) {
    auto& o = spectra_graph_tools::overlays();
    const LONG n = vurXToChannel(s.header, x);
    LONG logical = 0;
    if (s.logMode & SPCLOG_X) {
        const double first = s.first > 0 ? s.first : 1, last = s.last > first ? s.last : first + 1;
        logical = n > 0 ? matRoundD(10000 * std::log10(n / first) / std::log10(last / first)) : 0;
    } else if (s.count > 1) {
        logical = matRoundD((n - s.first) * 10000.0 / (s.count - 1.0));
    }
    o.lastLogX = logical;
    return logical;
}

LONG vurLastLogX() { return spectra_graph_tools::overlays().lastLogX; }

POINT vurViewToLogical(POINT client) {
    RECT r{0, 0, 1, 1};
    if (CView* view = spectra::module().view) ::GetClientRect(view->m_hWnd, &r);
    const double w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    return {matRoundD(client.x * double(kGraphSpan) / w - 2000), matRoundD(11000 - client.y * double(kGraphSpan) / h)};
}

POINT vurLogicalToView(POINT logical) {
    RECT r{0, 0, 1, 1};
    if (CView* view = spectra::module().view) ::GetClientRect(view->m_hWnd, &r);
    const double w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, r.bottom - r.top);
    return {matRoundD((logical.x + 2000) * w / kGraphSpan), matRoundD((11000 - logical.y) * h / kGraphSpan)};
}
