// A curve's picture in its drawing rectangle: white background, grey grid,
// the table as a polyline, squares on the end points, circles on the inner
// points and the selected point's square, all clipped to the rectangle.
#include <vector>

#include "curve.h"

namespace pixutil {
namespace {

constexpr int kMarker = 3;        // markers reach this far around a point
constexpr int kGridReach = 256;   // grid lines run from 0 to here (curve units)
constexpr int kLeftEnd = 0;       // the end points' lines run out to these x
constexpr int kRightEnd = 255;

// Draws into the device context clipped to a rectangle, with the pen and
// brush it was given, and puts everything back afterwards.
class ClippedDrawing {
public:
    ClippedDrawing(HDC dc, const RECT& clip) : m_dc(dc), m_saved(::SaveDC(dc))
    {
        ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    }
    ~ClippedDrawing() { ::RestoreDC(m_dc, m_saved); }
    ClippedDrawing(const ClippedDrawing&) = delete;
    ClippedDrawing& operator=(const ClippedDrawing&) = delete;

    void use(HGDIOBJ pen, HGDIOBJ brush)
    {
        ::SelectObject(m_dc, pen);
        ::SelectObject(m_dc, brush);
    }
    void line(POINT from, POINT to)
    {
        ::MoveToEx(m_dc, from.x, from.y, nullptr);
        ::LineTo(m_dc, to.x, to.y);
    }
    void square(POINT at) { ::Rectangle(m_dc, at.x - kMarker, at.y - kMarker, at.x + kMarker, at.y + kMarker); }
    void circle(POINT at) { ::Ellipse(m_dc, at.x - kMarker, at.y - kMarker, at.x + kMarker, at.y + kMarker); }

private:
    HDC m_dc;
    int m_saved;
};

}  // namespace

void CBmpxCurve::DrawBackground(HDC dc) const
{
    ClippedDrawing draw(dc, m_drawRect);
    ::FillRect(dc, &m_drawRect, m_backgroundBrush);
    draw.use(m_gridPen, m_backgroundBrush);
    for (int x = 0; x <= m_xMaximum; x += m_gridX) draw.line(ToClient({x, 0}), ToClient({x, kGridReach}));
    for (int y = 0; y <= m_yMaximum; y += m_gridY) draw.line(ToClient({0, y}), ToClient({kGridReach, y}));
}

void CBmpxCurve::DrawCurve(HDC dc) const
{
    if (m_pointCount == 0) return;
    ClippedDrawing draw(dc, m_drawRect);
    if (m_pointCount >= 2 && m_tableCount > 0) {
        std::vector<POINT> line(m_tableCount);
        for (unsigned i = 0; i < m_tableCount; ++i) line[i] = ToClient(m_table[i]);
        draw.use(m_curvePen, m_backgroundBrush);
        ::Polyline(dc, line.data(), int(line.size()));
    }
    const int last = int(m_pointCount) - 1;
    const CurvePoint first = m_points[0], end = m_points[last];
    draw.use(m_endPen, m_endBrush);
    if (m_selected != 0) draw.square(ToClient(first));
    if (m_selected != last) draw.square(ToClient(end));
    draw.line(ToClient(first), ToClient({kLeftEnd, first.y}));
    draw.line(ToClient(end), ToClient({kRightEnd, end.y}));
    draw.use(m_innerPen, m_innerBrush);
    for (int i = 1; i < last; ++i)
        if (i != m_selected) draw.circle(ToClient(m_points[i]));
    if (m_selected >= 0 && m_selected <= last) {
        draw.use(m_selectedPen, m_selectedBrush);
        draw.square(ToClient(m_points[m_selected]));
    }
}

}  // namespace pixutil
