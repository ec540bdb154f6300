// Rectangles, ellipses and marked points.
#include "drawkit/shapes.h"

#include "drawing.h"

#include <afx/archive.h>

// The class names and the schema number go into stored drawings with the class tags; a renamed
// class no longer matches the drawings that name it.
IMPLEMENT_SERIAL(CODRectComponent, CODComponent, 1)
IMPLEMENT_SERIAL(CODEllipseComponent, CODRectComponent, 1)
IMPLEMENT_SERIAL(CODPointComponent, CODComponent, 1)

// ---- rectangle ----

CString CODRectComponent::GetType() const { return "Rectangle"; }

// Corners in page coordinates, in the order top left, top right, bottom right, bottom left before
// the transform. Callers use corners[0] as the turned top left, so the order matters.
std::vector<POINT> CODRectComponent::PageCorners() const {
    const std::vector<POINT> corners = {{m_rect.left, m_rect.top},
                                        {m_rect.right, m_rect.top},
                                        {m_rect.right, m_rect.bottom},
                                        {m_rect.left, m_rect.bottom}};
    return drawkit::transformed(GetTransform(), corners);
}

std::vector<POINT> CODRectComponent::GetOutline() const { return PageCorners(); }

void CODRectComponent::OnDraw(HDC dc) const {
    drawkit::ShapeTools tools(dc, *this, true);
    const std::vector<POINT> corners = PageCorners();
    // A polygon follows the transformed corners even when the rectangle is turned, which the GDI
    // Rectangle call could not do.
    Polygon(dc, corners.data(), int(corners.size()));
}

void CODRectComponent::Serialize(CArchive& ar) {
    CODComponent::Serialize(ar);
    // The two locals serve both directions: storing writes them and rebuilds the same rectangle,
    // loading overwrites them first.
    POINT topLeft{m_rect.left, m_rect.top}, bottomRight{m_rect.right, m_rect.bottom};
    drawkit::serializePoint(ar, topLeft);
    drawkit::serializePoint(ar, bottomRight);
    m_rect = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

// ---- ellipse ----

CString CODEllipseComponent::GetType() const { return "Ellipse"; }

// The curves are transformed before they are flattened, so the line segments are made for the
// shape as it lies on the page. OnDraw fills this same polygon, which keeps the drawn shape and
// the reported outline alike.
std::vector<POINT> CODEllipseComponent::GetOutline() const {
    return drawkit::flattenBeziers(drawkit::transformed(GetTransform(), drawkit::ellipseBeziers(GetRect())));
}

void CODEllipseComponent::OnDraw(HDC dc) const {
    drawkit::ShapeTools tools(dc, *this, true);
    const std::vector<POINT> outline = GetOutline();
    Polygon(dc, outline.data(), int(outline.size()));
}

// ---- point ----

CString CODPointComponent::GetType() const { return "Point"; }

std::vector<POINT> CODPointComponent::GetOutline() const {
    const POINT at = GetTransform().Apply(m_point);
    // Two opposite corners of the mark's square. Only the centre is transformed, so the arms keep
    // their length of kArm however the component is scaled or turned.
    return {{at.x - kArm, at.y - kArm}, {at.x + kArm, at.y + kArm}};
}

void CODPointComponent::OnDraw(HDC dc) const {
    drawkit::ShapeTools tools(dc, *this, false);
    const POINT at = GetTransform().Apply(m_point);
    // The extra 1 makes up for the end pixel that GDI leaves out of a line, so both arms look
    // equally long.
    const POINT across[2] = {{at.x - kArm, at.y}, {at.x + kArm + 1, at.y}};
    const POINT down[2] = {{at.x, at.y - kArm}, {at.x, at.y + kArm + 1}};
    Polyline(dc, across, 2);
    Polyline(dc, down, 2);
}

void CODPointComponent::Serialize(CArchive& ar) {
    CODComponent::Serialize(ar);
    drawkit::serializePoint(ar, m_point);
}
