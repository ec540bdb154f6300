// Drawing a diagram through the chart server: the data by chart type, the
// tick lists, the axes with ticks, grids and labels, and the text objects.
#include <algorithm>
#include <cmath>
#include <functional>

#include <chart/chart.h>
#include <zylbase/macros.h>
#include <zylutil/profile.h>
#include <zylutil/text.h>

#include "arrange.h"
#include "axis_functions.h"
#include "data.h"
#include "objects.h"
#include "record.h"
#include "ticks.h"

namespace dgm {
namespace {

// The 16 colours that colour indices name.
constexpr BYTE kColourTable[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// What one axis of the current copy has.
struct AxisView {
    // A snapshot of the settings: later changes to the record do not reach it.
    int axis;  // kX or kY
    double lo, hi, interval, origin;
    WORD minorTicks;
    WORD function;
    int limit;
    // The checks before the division keep out a zero or negative interval and an empty range. The
    // range 0 to 10 with interval 0.5 makes 20 steps, which pass with a limit of 20 or more.
    bool withinLimit() const { return interval > 0 && lo < hi && (hi - lo) / interval <= limit; }
};

// Range and function are common to both copies, while interval, origin, minor ticks and the label
// limit depend on the current one.
AxisView axisView(const Record& r, int axis) {
    const Settings& s = r.settings;
    const bool print = r.copy() == kPrint;
    AxisView v{};
    v.axis = axis;
    if (axis == kX) {
        v.lo = s.xMin;
        v.hi = s.xMax;
        v.interval = print ? s.xIntervalPrint : s.xIntervalScreen;
        v.origin = print ? s.xOriginPrint : s.xOriginScreen;
        v.minorTicks = print ? s.xTicksPrint : s.xTicksScreen;
    } else {
        v.lo = s.yMin;
        v.hi = s.yMax;
        v.interval = print ? s.yIntervalPrint : s.yIntervalScreen;
        v.origin = print ? s.yOriginPrint : s.yOriginScreen;
        v.minorTicks = print ? s.yTicksPrint : s.yTicksScreen;
    }
    v.function = r.function[axis];
    v.limit = labelLimit(axis, print);
    return v;
}

// The smallest distance of neighbouring x values of set 0 within the
// visible points: the width of one bar.
double barWidth(const Record& r, int first, int last) {
    const Settings& s = r.settings;
    const double range = s.xMax - s.xMin;
    double w = 0;
    if (last > first) {
        w = std::abs(plottedX(r, 0, first + 1) - plottedX(r, 0, first));
        for (int i = first + 1; i < last; ++i) w = std::min(w, std::abs(plottedX(r, 0, i + 1) - plottedX(r, 0, i)));
    }
    // With x at 0, 1 and 3 the smallest gap is 1. An interval of 5 and a fifth of the range 10,
    // which is 2, are both larger, so the bar is 1 wide.
    return std::min({w, s.xIntervalScreen, 0.2 * range});
}

// The visible points: the index range of set 0 whose x lie in the display range.
void visibleRange(const Record& r, int& first, int& last) {
    // These start values describe an empty range: if no point is visible, last stays below first,
    // which callers can test. Points between first and last are included even if their own x lies
    // outside the range.
    first = r.points;
    last = -1;
    for (int i = 0; i < r.points; ++i) {
        const double x = plottedX(r, 0, i);
        if (x < r.settings.xMin || x > r.settings.xMax) continue;
        first = std::min(first, i);
        last = std::max(last, i);
    }
}

void drawData(Record& r) {
    const Settings& s = r.settings;
    const double pw = r.pageWidth, ph = r.pageHeight;
    const double xRange = s.xMax - s.xMin, yRange = s.yMax - s.yMin;
    // All four values are divided by the page height, the horizontal ones too, so both directions
    // share one unit.
    const int area = chartBeginArea(r.graph, s.plotLeft / ph, s.plotBottom / ph, s.plotWidth / ph, s.plotHeight / ph,
                                    1000.0);
    if (area < 0) return;
    std::vector<double> row(size_t(r.points));
    for (int set = 0; set < r.sets; ++set) {
        for (int i = 0; i < r.points; ++i) row[size_t(i)] = plottedAmplitude(r, set, i) - s.yMin;
        chartDataAmplitudes(r.points, set, row.data());
    }
    int first = 0, last = -1;
    visibleRange(r, first, last);
    chartPointRange(first, last);
    chartYScale(1000.0 / yRange);
    const double yOffset = -s.yMin * ph / yRange;
    if (s.type == 1) {
        // Bars: the x axis is compressed so that the last bar fits.
        const double w = barWidth(r, first, last);
        // With page width 1000, range 10 and bar width 1 the factor is 1000 * 9 / 100 = 90 per x
        // unit, instead of the 100 that other chart types use. drawAxes compresses its ticks by
        // the same share.
        const double scale = pw * (xRange - w) / (xRange * xRange);
        for (int i = 0; i < r.points; ++i) row[size_t(i)] = plottedX(r, 0, i) * scale;
        chartDataX(r.points, row.data());
        const double xOffset = -s.xMin * scale;
        chartBars(xOffset + 0.2 * w * scale, yOffset, w * scale, 0.2, 0, 0, 16, 1);
    } else {
        const double scale = pw / xRange;
        // The range is spread over the page width, and xOffset then moves xMin to 0.
        for (int i = 0; i < r.points; ++i) row[size_t(i)] = plottedX(r, 0, i) * scale;
        chartDataX(r.points, row.data());
        const double xOffset = -s.xMin * scale;
        const double xInterval = s.xIntervalScreen * scale;
        if (s.type == 2) {
            // Areas go in blocks of 1000 points that share their border points.
            const int q = (r.points - 1) / 1000, rest = (r.points - 1) % 1000;
            // With 2501 points, q is 2 and rest is 500, giving the blocks 0 to 1000, 1000 to 2000
            // and 2000 to 2500.
            for (int k = 0; k <= q; ++k) {
                const int from = 1000 * k, to = k < q ? from + 1000 : from + rest;
                // With 2001 points the second block already ends at the last point, so the third
                // would hold a single point.
                if (k == q && rest == 0) break;
                // Each block is cut to the visible points. If none of it is visible, a ends up
                // above b and the block is skipped.
                const int a = std::max(from, first), b = std::min(to, last);
                if (a > b) continue;
                chartPointRange(a, b);
                chartFilledArea(xOffset, yOffset, xInterval, 0, 0, 3, 1);
            }
        } else {
            int style = CHART_CURVE_BASE;
            if (s.xyStyle & 2) {
                style |= CHART_CURVE_SYMBOLS;
                chartSymbolSize(r.copy() == kPrint ? 12.5 : 25.0);
            }
            if (s.xyStyle & 4) style |= CHART_CURVE_STICKS;
            // Lines are drawn when bit 1 asks for them, and also when neither symbols nor sticks
            // are chosen, so that some curve appears. Style 2 gives symbols alone, style 3 symbols
            // with lines.
            if ((s.xyStyle & 1) || !(s.xyStyle & 6)) style |= CHART_CURVE_LINES;
            chartCurve(xOffset, yOffset, xInterval, style, r.colours.empty() ? 0 : int(r.colours[0]));
        }
    }
    chartEndArea(r.graph, area, 0);
}

// A label value through the macro function of its axis; on failure the
// axis' conversion bits are cleared and the value stays.
double convertedLabel(Record& r, int axis, double value) {
    double result = value;
    // A zero low word counts as success. On failure the cleared bits stop further macro calls for
    // this axis, so its remaining labels show their plain values.
    if (LOWORD(QRNMessage(axis == kX ? "dgmCvtXLabelValue" : "dgmCvtYLabelValue", value, &result)) == 0) return result;
    r.labelConversion &= WORD(~(axis == kX ? (2 | 8) : (1 | 4)));
    return value;
}

void drawAxes(Record& r) {
    const Settings& s = r.settings;
    const bool print = r.copy() == kPrint;
    // Bits 4 and 512 are the minor grids of x and y. They are masked out on the screen, so those
    // lines appear only in the print copy.
    const WORD grid = print ? s.gridPrint : WORD(s.gridScreen & ~(4 | 512));
    // The bits name the sides: 1 left, 2 bottom, 4 right and 8 top. Lines, ticks, labels and
    // labelConversion all use the same values.
    const WORD axes = print ? s.axisPrint : s.axisScreen;
    const double major = print ? 10.0 : 20.0, minor = print ? 5.0 : 10.0;
    const double left = s.plotLeft, bottom = s.plotBottom, right = left + s.plotWidth, top = bottom + s.plotHeight;
    const AxisView views[2] = {axisView(r, kX), axisView(r, kY)};

    double labelHeight = 0;
    // The font is needed only if at least one axis gets labels. For print the size is halved in
    // whole numbers: 100 becomes 50 and the label height 14, against 28 on the screen.
    if (views[0].withinLimit() || views[1].withinLimit()) {
        const double size = print ? s.labelFontSize / 2 : s.labelFontSize;
        chartFont(2, 0, size, 0);
        labelHeight = std::trunc(size * 0.28);
    }
    if (axes & 2) chartLine(left, bottom, right, bottom);
    if (axes & 8) chartLine(left, top, right, top);
    if (axes & 1) chartLine(left, bottom, left, top);
    if (axes & 4) chartLine(right, bottom, right, top);

    const char separator = utlGetDecimalSeparator();
    for (const AxisView& v : views) {
        // An axis with too many steps or no usable interval keeps its line but gets no ticks, grid
        // or labels.
        if (!v.withinLimit()) continue;
        const bool isX = v.axis == kX;
        const double length = isX ? s.plotWidth : s.plotHeight;
        // Places along the axis, in page units from the plot's edge.
        std::function<double(double)> place = [&](double value) {
            return (mapOntoAxis(v.function, value, v.lo, v.hi) - v.lo) * length / (v.hi - v.lo);
        };
        if (isX && s.type == 1) {
            int first = 0, last = -1;
            visibleRange(r, first, last);
            const double range = v.hi - v.lo, w = barWidth(r, first, last);
            const double compressed = length * (range - w) / range;
            // The three numbers are captured by value because they go out of scope with this
            // block, while place is called further down. With length 1000, range 10 and bar width
            // 1, compressed is 900, so value 0 lands at 54 and value 10 at 954, which moves the
            // ticks towards the bars.
            place = [&, compressed, range, w](double value) {
                return (mapOntoAxis(v.function, value, v.lo, v.hi) - v.lo) * compressed / range +
                       0.6 * w * compressed / range;
            };
        }
        const WORD sideA = isX ? 2 : 1, sideB = isX ? 8 : 4;  // bottom/top, left/right
        const bool majorGrid = grid & (isX ? 1 : 128), minorGrid = grid & (isX ? 4 : 512);
        // Ticks point outward from the plot and depend on the side bits. Grid lines run across the
        // plot whether or not a side is shown.
        auto tickAt = [&](double at, double size, bool withGrid) {
            if (isX) {
                const double x = left + at;
                if (axes & sideA) chartLine(x, bottom, x, bottom - size);
                if (axes & sideB) chartLine(x, top, x, top + size);
                if (withGrid) chartLine(x, bottom, x, top);
            } else {
                const double y = bottom + at;
                if (axes & sideA) chartLine(left, y, left - size, y);
                if (axes & sideB) chartLine(right, y, right + size, y);
                if (withGrid) chartLine(left, y, right, y);
            }
        };
        // A list can hold values beyond the displayed range, for instance when the range changed
        // after it was made. They are dropped for ticks and labels alike.
        std::vector<double> inside;
        for (double value : r.labels[r.copy()][v.axis])
            if (value >= v.lo && value <= v.hi) inside.push_back(value);
        for (double value : inside) tickAt(place(value), major, majorGrid);
        // Minor ticks between the ticks, and on an evenly spaced linear axis
        // also before the first and after the last.
        if (v.minorTicks > 0 && !inside.empty()) {
            // Four minor ticks cut the space into five parts, so between places 0 and 100 they
            // stand at 20, 40, 60 and 80.
            const int parts = v.minorTicks + 1;
            for (size_t i = 0; i + 1 < inside.size(); ++i) {
                const double a = place(inside[i]), b = place(inside[i + 1]);
                for (int k = 1; k < parts; ++k) tickAt(a + (b - a) * k / parts, minor, minorGrid);
            }
            if (v.function <= 1 && inside.size() >= 2) {
                // The first two ticks give the step for both ends. It must be positive for the
                // loops below to end, which relies on ascending, distinct tick values.
                const double distance = (place(inside[1]) - place(inside[0])) / parts;
                // The small tolerance keeps a tick that falls on the plot's edge but misses it by
                // rounding. With the first tick at 100 and a distance of 50, this draws 50 and 0.
                for (double at = place(inside.front()) - distance; at >= -1e-9; at -= distance)
                    tickAt(at, minor, minorGrid);
                for (double at = place(inside.back()) + distance; at <= length + 1e-9; at += distance)
                    tickAt(at, minor, minorGrid);
            }
        }
        // Labels on each side that shows an axis.
        const double gap = major + 5.0;
        for (double value : inside) {
            // The place comes from the unconverted value, so a macro changes only the text of a
            // label and not its position.
            const double at = place(value);
            for (WORD side : {sideA, sideB}) {
                if (!(axes & side)) continue;
                double shown = value;
                if (r.labelConversion & side) shown = convertedLabel(r, v.axis, value);
                const std::string text = formatLabel(shown, separator);
                if (isX && side == 2)
                    chartText(left + at, bottom - gap, 3, CHART_ALIGN_CENTER | CHART_ALIGN_BELOW, 0, text.c_str());
                else if (isX)
                    chartText(left + at, top + gap, 3, CHART_ALIGN_CENTER | CHART_ALIGN_ABOVE, 0, text.c_str());
                else if (side == 1)
                    chartText(left - gap, bottom + at - labelHeight, 3, CHART_ALIGN_RIGHT, 0, text.c_str());
                else
                    chartText(right + gap, bottom + at - labelHeight, 3, 0, 0, text.c_str());
            }
        }
    }
}

}  // namespace

// dgmShow calls this after it has settled ranges and interval modes and before drawAxes reads the
// lists. Only axes with a pending bit are worked out, and only for the current copy.
void computeTickLists(Record& r) {
    for (int axis : {kX, kY}) {
        const WORD bit = axis == kX ? kLabelsX : kLabelsY;
        if (!(r.pending & bit)) continue;
        const AxisView v = axisView(r, axis);
        if (r.intervalMode[axis] == 2) {
            // Beyond the limit the old list stays, which does not show because drawAxes skips such
            // an axis.
            if (v.withinLimit()) r.labels[r.copy()][axis] = userTicks(v.lo, v.hi, v.origin, v.interval);
        } else {
            computeAutomaticTicks(r, axis, r.copy(), v.limit);
        }
        r.pending &= WORD(~bit);
        // Mode 2 holds for one calculation. The next one is automatic unless the mode is set
        // again.
        r.intervalMode[axis] = 1;
    }
}

}  // namespace dgm

namespace dgm {
extern "C" {

int dgmShow(void) {
    Record* r = selectedRecord();
    if (!r) return 0;
    Shared& shared = dgm::shared();
    // Without data nothing is drawn, but the tick lists are marked so that they are rebuilt later.
    if (!r->hasData) {
        if (!shared.printing) r->pending |= kLabelsX | kLabelsY;
        return 0;
    }
    // Outside printing the screen copy is drawn whatever property 1034 says. The selector is saved
    // here and put back at the end.
    const DWORD savedSelector = r->printSettings;
    if (!shared.printing) {
        r->pending |= kLabelsX | kLabelsY;
        r->printSettings = 0;
    }
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    for (int i = 0; i < 16; ++i) chartSetColor(i, kColourTable[i][0], kColourTable[i][1], kColourTable[i][2]);
    if (r->arrangePending) {
        dgmAutoArrange(255);
        // The flag is cleared so that the arrangement runs once and does not override later
        // settings at each redraw.
        r->arrangePending = 0;
    }
    Settings& s = r->settings;
    // Scales divide by the range, so an empty or reversed one is widened to 1: 5 to 5 becomes 5 to
    // 6. The remap bit has an axis with a function converted again below.
    if (s.xMax <= s.xMin) {
        r->pending |= kRemapX;
        s.xMax = s.xMin + 1;
    }
    if (s.yMax <= s.yMin) {
        r->pending |= kRemapY;
        s.yMax = s.yMin + 1;
    }
    const bool print = r->copy() == kPrint;
    // An interval larger than the range, such as 5 on a range of 2, could leave the axis without
    // ticks, so automatic ones are requested.
    if (s.xMax - s.xMin < (print ? s.xIntervalPrint : s.xIntervalScreen)) {
        r->pending |= kLabelsX;
        r->intervalMode[kX] = 1;
    }
    if (s.yMax - s.yMin < (print ? s.yIntervalPrint : s.yIntervalScreen)) {
        r->pending |= kLabelsY;
        r->intervalMode[kY] = 1;
    }
    // Here x is passed as 2 and y as 1, not as kX and kY. This must follow the range corrections
    // above, which can set the remap bits.
    if (r->function[kX] && (r->pending & kRemapX)) convertAxis(*r, r->function[kX], 2, 0);
    if (r->function[kY] && (r->pending & kRemapY)) convertAxis(*r, r->function[kY], 1, 0);

    // If the graph cannot be selected, drawing is skipped, but the selector and the cursor are
    // still restored and the result is 1.
    if (selectGraph(*r)) {
        chartClear(r->currentObject);
        const DWORD symbol = DWORD(appGetProfileInt("System", "DiagramSymbolType", 10, 0));
        // The profile's symbol overwrites the whole list at each redraw.
        std::fill(r->symbols.begin(), r->symbols.end(), symbol);
        chartDataDimensions(r->points, r->sets);
        std::vector<double> row(size_t(r->points));
        // Without sets the server still gets full rows: zeros as amplitudes and the point indices
        // as x.
        for (int i = 0; i < r->points; ++i) row[size_t(i)] = r->sets ? plottedAmplitude(*r, 0, i) : 0.0;
        if (r->sets) chartDataAmplitudes(r->points, 0, row.data());
        for (int i = 0; i < r->points; ++i) row[size_t(i)] = r->sets ? plottedX(*r, 0, i) : double(i);
        chartDataX(r->points, row.data());
        // DWORD and uint32_t are distinct types on Windows, so the lists are copied to get
        // pointers of the type the server calls take.
        const std::vector<uint32_t> colours(r->colours.begin(), r->colours.end()),
            outlines(r->outlines.begin(), r->outlines.end()), symbols(r->symbols.begin(), r->symbols.end());
        chartDataColors(r->points, colours.data());
        chartDataOutlines(r->points, outlines.data());
        chartDataSymbols(r->points, symbols.data());
        // A plot that runs off the page is cut, and the smaller size stays in the settings. With
        // left 400 and page width 2400, a width of 2200 becomes 2000.
        if (s.plotLeft + s.plotWidth > r->pageWidth) s.plotWidth = r->pageWidth - s.plotLeft;
        if (s.plotBottom + s.plotHeight > r->pageHeight) s.plotHeight = r->pageHeight - s.plotBottom;
        // Hidden data leaves out only the curves or bars; axes and text objects are still drawn.
        if (!r->dataHidden && r->sets > 0 && r->points > 0) drawData(*r);
        computeTickLists(*r);
        drawAxes(*r);
        drawObjects(*r, print);
    }
    if (!shared.printing) {
        // The lists are marked again after drawing, so the next dgmShow, such as the one for
        // printing, works them out for the copy it draws.
        r->pending |= kLabelsX | kLabelsY;
        r->printSettings = savedSelector;
    }
    SetCursor(cursor);
    return 1;
}

}  // extern "C"
}  // namespace dgm
