// A curve's table: straight lines or Catmull-Rom segments through the
// control points, one entry per x from the first control point's to the
// last one's, corrected to pass exactly through the control points.
#include <kpx/averages.h>

#include <algorithm>
#include <memory>
#include <new>

#include "curve.h"

namespace pixutil {
namespace {

// Turns a curve's control points into m_table, the lookup by x that other code applies.
// ComputeTable picks the line or the spline builder, which fills the entries and sets
// m_tableCount, and then puts the exact y of the control points back. The spline builder steps x
// and y separately by forward differences, so a step costs three additions per coordinate instead
// of evaluating a cubic.
constexpr int kSteps = 1000;  // forward-difference steps of a spline segment
constexpr double kStep = 1.0 / kSteps;

// The Catmull-Rom basis, rows for t^3, t^2, t and 1.
constexpr double kBasis[4][4] = {
    {-0.5, 1.5, -1.5, 0.5},
    {1.0, -2.5, 2.0, -0.5},
    {-0.5, 0.0, 0.5, 0.0},
    {0.0, 1.0, 0.0, 0.0},
};

// Value, first, second and third forward differences of one coordinate at
// t = 0 of the segment whose four geometry values are `g`.
struct Differences {
    double value, first, second, third;

    Differences(const double g[4])
    {
        double c[4];
        for (int row = 0; row < 4; ++row)
            c[row] = kBasis[row][0] * g[0] + kBasis[row][1] * g[1] + kBasis[row][2] * g[2] + kBasis[row][3] * g[3];
        const double d = kStep, d2 = d * d, d3 = d2 * d;
        value = c[3];
        // With f(t) = c0 t^3 + c1 t^2 + c2 t + c3 this is f(d) - f(0). The third difference of a
        // cubic is constant, which is why advance leaves it alone.
        first = d3 * c[0] + d2 * c[1] + d * c[2];
        second = 6 * d3 * c[0] + 2 * d2 * c[1];
        third = 6 * d3 * c[0];
    }

    void advance()
    {
        // The order matters: each sum needs the next difference as it was before this step.
        value += first;
        first += second;
        second += third;
    }
};

// `value` clamped to [0, maximum], truncated.
int clampedTrunc(double value, int maximum) { return int(std::clamp(value, 0.0, double(maximum))); }

}  // namespace

void CBmpxCurve::ComputeTable()
{
    if (m_pointCount < 2) {
        m_tableCount = 0;
        return;
    }
    // Two points give a straight line even for a spline curve; in that case alone the argument is
    // true and the last entry is forced onto the end point.
    if (Linear() || m_pointCount == 2)
        LinearTable(!Linear());
    else
        SplineTable();
    PassThroughPoints();
}

void CBmpxCurve::LinearTable(bool lastPointLast)
{
    const int capacity = std::max(m_xMaximum, m_yMaximum) + 1;
    std::unique_ptr<POINT[]> line(new (std::nothrow) POINT[size_t(capacity)]);
    if (!line) return;
    unsigned count = 0;
    POINT last{};
    for (unsigned i = 0; i + 1 < m_pointCount; ++i) {
        const CurvePoint& from = m_points[i];
        const CurvePoint& to = m_points[i + 1];
        last = POINT{to.x, to.y};
        const int n = matGetLine(from.x, from.y, to.x, to.y, line.get(), capacity);
        const bool lastSegment = i + 2 == m_pointCount;
        // An inner segment gives up its final pixel, because the next segment starts at the same
        // control point.
        const int taken = lastSegment ? n : n - 1;
        for (int k = 0; k < taken && count < kCapacity; ++k) {
            // A steep line has several pixels in one column; the first is kept, so (10,0), (10,1),
            // (11,2) leave entries for x 10 with y 0 and x 11 with y 2.
            if (count > 0 && line[k].x == m_table[count - 1].x) continue;
            m_table[count++] = CurvePoint{int(line[k].x), int(line[k].y)};
        }
        if (lastSegment && n > 0) last = line[n - 1];
    }
    m_tableCount = count;
    if (lastPointLast && count > 0) m_table[count - 1] = CurvePoint{int(last.x), int(last.y)};
}

void CBmpxCurve::SplineTable()
{
    const int m = int(m_pointCount);
    const int firstX = m_points[0].x;
    // Clamping the index repeats the end points as the missing outer neighbours: point(-1) is
    // point 0 and point(m) is point m - 1.
    const auto point = [&](int i) { return m_points[std::clamp(i, 0, m - 1)]; };
    int lastStoredX = firstX;
    for (int i = 0; i + 1 < m; ++i) {
        const CurvePoint g[4] = {point(i - 1), point(i), point(i + 1), point(i + 2)};
        const double gx[4] = {double(g[0].x), double(g[1].x), double(g[2].x), double(g[3].x)};
        const double gy[4] = {double(g[0].y), double(g[1].y), double(g[2].y), double(g[3].y)};
        Differences x(gx), y(gy);
        int previousX = clampedTrunc(x.value, m_xMaximum);
        int previousY = clampedTrunc(y.value, m_yMaximum);
        m_table[previousX - firstX] = CurvePoint{previousX, previousY};
        for (int step = 0; step < kSteps; ++step) {
            x.advance();
            y.advance();
            const int X = clampedTrunc(x.value + 0.5, m_xMaximum);
            const int Y = clampedTrunc(y.value + 0.5, m_yMaximum);
            // A spline can run backwards in x; such steps are dropped, while a later step in the
            // same column overwrites the earlier one. Since lastStoredX starts at firstX, the
            // index cannot be negative.
            if ((X != previousX || Y != previousY) && X >= lastStoredX && X >= firstX) {
                m_table[X - firstX] = CurvePoint{X, Y};
                lastStoredX = X;
            }
            previousX = X;
            previousY = Y;
        }
    }
    // Both ends count: control points from x 10 to x 200 give 191 entries.
    m_tableCount = unsigned(m_points[m - 1].x - firstX + 1);
}

void CBmpxCurve::PassThroughPoints()
{
    // One pass over both lists, which relies on rising x in each; the cursor moves on only when
    // its control point's x turns up in the table.
    unsigned cursor = 0;
    for (unsigned i = 0; i < m_tableCount && cursor < m_pointCount; ++i) {
        if (m_table[i].x != m_points[cursor].x) continue;
        m_table[i].y = m_points[cursor].y;
        ++cursor;
    }
}

}  // namespace pixutil
