// Drawing a graph's page onto a DC: lines and texts in page units, data
// drawings inside their area, everything stretched to the target rectangle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/chart.h"
#include "graph.h"

namespace chart {
namespace {

// Page units to device units for one target.
struct Mapping {
    // sx and sy are device units per page unit. A 1200 x 800 target gives 0.8 for both, and the
    // page point (750, 500) lands on (600, 400).
    double left, top, sx, sy;
    POINT operator()(double x, double y) const {
        // Page y grows upwards and device y downwards, hence the subtraction: y 1000 falls on the
        // top edge of the target, y 0 on the bottom edge.
        return POINT{LONG(std::lround(left + x * sx)), LONG(std::lround(top + (kPageHeight - y) * sy))};
    }
    // Sizes follow the vertical scale alone, so pens and symbols keep their shape when the page is
    // stretched unevenly. Never below 1, so thin lines survive in a small window.
    int length(double pageUnits) const { return std::max(1, int(std::lround(pageUnits * sy))); }
};

// A data area's co-ordinates to page units.
struct AreaMapping {
    // A reference, so the Op that holds the area must outlive the mapping.
    const Area& area;
    // The page width in x spans the width of the area: with left 150 and width 1200, x 750 lands
    // on 150 + 600 = 750.
    double toPageX(double x) const { return area.left + x * area.width / kPageWidth; }
    double toPageY(double y) const { return area.bottom + y * area.height / area.range; }
};

// Out-of-range indices take the nearest end of the table instead of reading outside it.
COLORREF colourOf(int index) { return server().colours[size_t(std::clamp(index, 0, 15))]; }

// The colour of a data set: set 0 the given index, further sets the
// following indices (white, 15, is left out).
int setColour(int index, int set) { return set == 0 ? index : (index + set) % 15; }

// Owns the pens and brushes it makes for one data drawing. Each is selected as it is made and kept
// in a list until it can be deleted.
class Painter {
public:
    Painter(HDC dc, const Mapping& map) : dc_(dc), map_(map) {}
    ~Painter() {
        // A selected object should not be deleted, so stock objects take the places first. In
        // drawData this runs after RestoreDC, and the DC is left with the default pen and brush.
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        for (HGDIOBJ o : objects_) DeleteObject(o);
    }
    // A copy would delete the same handles a second time.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void pen(COLORREF colour, int width) { select(CreatePen(PS_SOLID, width, colour)); }
    void noPen() { SelectObject(dc_, GetStockObject(NULL_PEN)); }
    void brush(COLORREF colour) { select(CreateSolidBrush(colour)); }
    void noBrush() { SelectObject(dc_, GetStockObject(NULL_BRUSH)); }

    void line(POINT a, POINT b) {
        MoveToEx(dc_, a.x, a.y, nullptr);
        LineTo(dc_, b.x, b.y);
    }

    void symbol(uint32_t type, POINT at, int size, COLORREF colour) {
        // Size 20 gives r = 10 and a pen 2 wide. The lower limits keep very small symbols
        // recognisable.
        const int r = std::max(2, size / 2);
        const bool filled = type >= 8;
        pen(colour, std::max(1, size / 8));
        if (filled)
            brush(colour);
        else
            noBrush();
        switch (type) {
            case 0: return;
            case 1:
            // Rectangle and Ellipse leave out the right and bottom edges; the extra 1 makes the
            // shape reach r on both sides of the point.
            case 8: Rectangle(dc_, at.x - r, at.y - r, at.x + r + 1, at.y + r + 1); return;
            case 3:
            case 9: {
                POINT t[3] = {{at.x, at.y - r}, {at.x + r, at.y + r}, {at.x - r, at.y + r}};
                Polygon(dc_, t, 3);
                return;
            }
            case 4:
            case 11: {
                POINT d[4] = {{at.x, at.y - r}, {at.x + r, at.y}, {at.x, at.y + r}, {at.x - r, at.y}};
                Polygon(dc_, d, 4);
                return;
            }
            case 5: plus(at, r); return;
            case 6: cross(at, r); return;
            case 7:
                plus(at, r);
                // Diagonal arms are longer by the square root of 2, so r is cut to 7/10: for r =
                // 10 they reach 7 each way, about 9.9 along the diagonal, and match the plus.
                cross(at, r * 7 / 10);
                return;
            // Types 2 and 10 and all unknown ones are circles, hollow below 8 and filled from 8
            // on.
            default: Ellipse(dc_, at.x - r, at.y - r, at.x + r + 1, at.y + r + 1); return;
        }
    }

private:
    void select(HGDIOBJ object) {
        SelectObject(dc_, object);
        objects_.push_back(object);
        // Objects no longer selected can go.
        if (objects_.size() > 8) {
            HGDIOBJ old = objects_.front();
            // A drawing with many points would otherwise pile up GDI handles. If the delete fails,
            // the handle stays first in the list and is tried again at the next select or in the
            // destructor.
            if (DeleteObject(old)) objects_.erase(objects_.begin());
        }
    }
    void plus(POINT at, int r) {
        // LineTo does not draw its end point, so the end lies one pixel further to make both arms
        // equally long.
        line({at.x - r, at.y}, {at.x + r + 1, at.y});
        line({at.x, at.y - r}, {at.x, at.y + r + 1});
    }
    void cross(POINT at, int r) {
        line({at.x - r, at.y - r}, {at.x + r + 1, at.y + r + 1});
        line({at.x - r, at.y + r}, {at.x + r + 1, at.y - r - 1});
    }

    HDC dc_;
    const Mapping& map_;
    std::vector<HGDIOBJ> objects_;
};

void drawText(HDC dc, const Mapping& map, const Op& op) {
    LOGFONT log{};
    // A positive height is that of the whole text line, not of the letters alone. Size 100 is 50
    // page units, or 40 pixels at a scale of 0.8.
    log.lfHeight = map.length(op.fontSize * kTextHeightPerSize);
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = ANSI_CHARSET;
    std::snprintf(log.lfFaceName, sizeof log.lfFaceName, "%s", op.fontKind == 1 ? "Times New Roman" : "Arial");
    HFONT font = CreateFontIndirect(&log);
    HGDIOBJ previous = SelectObject(dc, font);
    // Centring wins when both horizontal flags are set. Below, the lower edge is the default, so
    // CHART_ALIGN_ABOVE needs no test of its own.
    UINT align = (op.align & CHART_ALIGN_CENTER) ? TA_CENTER : (op.align & CHART_ALIGN_RIGHT) ? TA_RIGHT : TA_LEFT;
    align |= (op.align & CHART_ALIGN_BELOW) ? TA_TOP : TA_BOTTOM;
    SetTextAlign(dc, align);
    // Keeps the text from painting a background box over lines and data drawn earlier.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const POINT at = map(op.x1, op.y1);
    TextOut(dc, at.x, at.y, op.text.c_str(), int(op.text.size()));
    SelectObject(dc, previous);
    DeleteObject(font);
}

void drawData(HDC dc, const Mapping& map, const Op& op) {
    const Data& data = *op.data;
    // Also catches an Op whose range was never set, as last starts at -1. The upper end is checked
    // here because the arrays are indexed without further tests.
    if (op.first > op.last || op.last >= data.points || data.sets <= 0) return;
    const AreaMapping area{op.area};
    auto at = [&](double x, double y) { return map(area.toPageX(x), area.toPageY(y)); };
    // With yOffset 100 and a range of 2000 the level is 200. The clamp keeps the foot of bars and
    // sticks inside the area.
    const double base = std::clamp(op.yOffset * op.area.range / kPageHeight, 0.0, op.area.range);

    // Nothing leaves the area.
    SaveDC(dc);
    // The top left corner in device units is the area's upper edge on the page, so the height is
    // added here and not to corner2. The clip rectangle excludes its right and bottom edges, hence
    // the extra 1 below.
    const POINT corner1 = map(op.area.left, op.area.bottom + op.area.height);
    const POINT corner2 = map(op.area.left + op.area.width, op.area.bottom);
    IntersectClipRect(dc, corner1.x, corner1.y, corner2.x + 1, corner2.y + 1);
    Painter painter(dc, map);
    const int lineWidth = map.length(3.0);

    for (int set = 0; set < data.sets; ++set) {
        const std::vector<double>& amps = data.amplitudes[size_t(set)];
        auto pointAt = [&](int i) { return at(data.x[size_t(i)] + op.xOffset, amps[size_t(i)] * op.yScale); };
        auto pointColour = [&](int i) { return colourOf(setColour(int(data.colours[size_t(i)]), set)); };
        switch (op.kind) {
            case Op::Kind::Bars: {
                // The sets share one bar width side by side. Width 30, gap 0.2 and two sets give
                // slots of 12: set 0 starts at x, set 1 at x + 12, and 6 stay free.
                const double slot = op.width * (1.0 - op.gap) / data.sets;
                for (int i = op.first; i <= op.last; ++i) {
                    const double left = data.x[size_t(i)] + op.xOffset + slot * set;
                    const POINT a = at(left, base), b = at(left + slot, amps[size_t(i)] * op.yScale);
                    if (data.outlines[size_t(i)])
                        painter.pen(RGB(0, 0, 0), 1);
                    else
                        painter.noPen();
                    painter.brush(pointColour(i));
                    // An amplitude below the base puts b under a, so the corners are sorted before
                    // the edges are widened.
                    Rectangle(dc, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
                }
                break;
            }
            case Op::Kind::FilledArea: {
                std::vector<POINT> outline;
                // The outline starts and ends on the base level, and Polygon closes it along that
                // level. One polygon has one colour, taken from the first point.
                outline.push_back(at(data.x[size_t(op.first)] + op.xOffset, base));
                for (int i = op.first; i <= op.last; ++i) outline.push_back(pointAt(i));
                outline.push_back(at(data.x[size_t(op.last)] + op.xOffset, base));
                painter.pen(RGB(0, 0, 0), 1);
                painter.brush(pointColour(op.first));
                Polygon(dc, outline.data(), int(outline.size()));
                break;
            }
            case Op::Kind::Curve: {
                const COLORREF colour = colourOf(setColour(op.colour, set));
                const bool symbols = op.style & CHART_CURVE_SYMBOLS, sticks = op.style & CHART_CURVE_STICKS;
                if (op.style & CHART_CURVE_LINES) {
                    std::vector<POINT> line;
                    for (int i = op.first; i <= op.last; ++i) line.push_back(pointAt(i));
                    painter.pen(colour, lineWidth);
                    Polyline(dc, line.data(), int(line.size()));
                }
                // Runs after the polyline so that sticks and symbols lie on top of it. The line
                // has the colour of the call, the sticks and symbols that of their own point.
                for (int i = op.first; i <= op.last && (symbols || sticks); ++i) {
                    const POINT p = pointAt(i);
                    if (sticks) {
                        painter.pen(pointColour(i), lineWidth);
                        painter.line(at(data.x[size_t(i)] + op.xOffset, base), p);
                    }
                    if (symbols) painter.symbol(data.symbols[size_t(i)], p, map.length(op.symbolSize), pointColour(i));
                }
                break;
            }
            default: break;
        }
    }
    // Removes the clip rectangle and the painter's selections, so the next Op starts with the
    // whole target.
    RestoreDC(dc, -1);
}

}  // namespace

void renderGraph(const Graph& graph, HDC dc, const RECT& target) {
    const Mapping map{double(target.left), double(target.top), (target.right - target.left) / kPageWidth,
                      (target.bottom - target.top) / kPageHeight};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Covers the whole target, which the graph window relies on when it skips erasing its
    // background.
    FillRect(dc, &target, white);
    HPEN axisPen = CreatePen(PS_SOLID, map.length(1.5), RGB(0, 0, 0));
    // Ops are drawn in the order they were recorded, so later ones cover earlier ones.
    for (const Op& op : graph.ops) {
        switch (op.kind) {
            case Op::Kind::Line: {
                HGDIOBJ previous = SelectObject(dc, axisPen);
                const POINT a = map(op.x1, op.y1), b = map(op.x2, op.y2);
                MoveToEx(dc, a.x, a.y, nullptr);
                LineTo(dc, b.x, b.y);
                // The pen is taken out after each line so that it is free to be deleted at the
                // end.
                SelectObject(dc, previous);
                break;
            }
            case Op::Kind::Text: drawText(dc, map, op); break;
            default: drawData(dc, map, op); break;
        }
    }
    DeleteObject(axisPen);
}

}  // namespace chart
