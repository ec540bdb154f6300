// Lines, polygons and Bézier curves, open and closed.
#include "drawkit/shapes.h"

#include "drawing.h"
#include "stored_form.h"

#include <afx/archive.h>

IMPLEMENT_SERIAL(CODLineComponent, CODComponent, 1)
IMPLEMENT_SERIAL(CODPolygonComponent, CODLineComponent, 1)
IMPLEMENT_SERIAL(CODCurveComponent, CODLineComponent, 1)
IMPLEMENT_SERIAL(CODClosedCurveComponent, CODCurveComponent, 1)

// ---- line ----

CString CODLineComponent::GetType() const { return "Line"; }

// An index out of range gives (0, 0), which a caller cannot tell from a real point there.
CPoint CODLineComponent::GetPoint(int index) const {
    return index >= 0 && index < GetPointCount() ? m_points[size_t(index)] : CPoint();
}

void CODLineComponent::SetPoint(int index, CPoint point) {
    if (index >= 0 && index < GetPointCount()) m_points[size_t(index)] = point;
}

void CODLineComponent::InsertPoint(CPoint point, int index) {
    // An index outside 0 to the count appends; the count itself is already the end position.
    if (index < 0 || index > GetPointCount()) index = GetPointCount();
    m_points.insert(m_points.begin() + index, point);
}

// The stored points stay in the component's own coordinates; drawing and outlines go through the
// transformation here.
std::vector<POINT> CODLineComponent::PagePoints() const {
    return drawkit::transformed(GetTransform(), std::vector<POINT>(m_points.begin(), m_points.end()));
}

std::vector<POINT> CODLineComponent::GetOutline() const { return PagePoints(); }

void CODLineComponent::OnDraw(HDC dc) const {
    drawkit::ShapeTools tools(dc, *this, false);
    const std::vector<POINT> points = PagePoints();
    Polyline(dc, points.data(), int(points.size()));
}

void CODLineComponent::Serialize(CArchive& ar) {
    CODComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_points.size());
    } else {
        // The loop below both writes and reads, so on loading the vector must have its full size
        // before it starts.
        m_points.assign(drawkit::readCount(ar, 8), CPoint());
    }
    for (CPoint& p : m_points) drawkit::serializePoint(ar, p);
}

// ---- polygon ----

CString CODPolygonComponent::GetType() const { return "Polygon"; }

void CODPolygonComponent::OnDraw(HDC dc) const {
    // Polygon joins the last point to the first by itself, so the stored points need not repeat
    // the start.
    drawkit::ShapeTools tools(dc, *this, true);
    const std::vector<POINT> points = PagePoints();
    Polygon(dc, points.data(), int(points.size()));
}

// ---- curve ----

CString CODCurveComponent::GetType() const { return "Curve"; }

// PolyBezier needs 1 + 3n points. Eight points give 1 + 7 / 3 * 3 = 7, so the last is dropped; two
// or three leave just the start.
std::vector<POINT> CODCurveComponent::PageControlPoints() const {
    std::vector<POINT> points = PagePoints();
    // Only whole segments: a start and three points each.
    points.resize(points.empty() ? 0 : 1 + (points.size() - 1) / 3 * 3);
    return points;
}

std::vector<POINT> CODCurveComponent::GetOutline() const { return drawkit::flattenBeziers(PageControlPoints()); }

void CODCurveComponent::OnDraw(HDC dc) const {
    drawkit::ShapeTools tools(dc, *this, false);
    const std::vector<POINT> controls = PageControlPoints();
    PolyBezier(dc, controls.data(), DWORD(controls.size()));
}

// ---- closed curve ----

CString CODClosedCurveComponent::GetType() const { return "Closed curve"; }

void CODClosedCurveComponent::OnDraw(HDC dc) const {
    const std::vector<POINT> outline = GetOutline();
    {
        // The area, without an outline of its own.
        drawkit::ShapeTools tools(dc, *this, true);
        // This must follow the construction of `tools`, which selects the component's pen. With
        // that pen, Polygon would also draw the straight edge that closes the area.
        SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, outline.data(), int(outline.size()));
    }
    // The curve is drawn after the area so that its line lies on top, and after the block so that
    // the null pen is gone.
    CODCurveComponent::OnDraw(dc);
}
