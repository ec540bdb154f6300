/*
 * Supplies what shapes need to draw themselves: GDI tools set up from a component's properties,
 * fonts, curve geometry, and the storing and transforming of points. ShapeTools keeps its pen and
 * brush selected in the device context for as long as it lives, so drawing has to happen within
 * its lifetime. The remaining functions share no state. ellipseBeziers returns its points in the
 * layout flattenBeziers reads, a start point followed by three for each curve.
 */
#include "drawing.h"

#include "drawkit/component.h"

#include <afx/archive.h>

#include <cmath>
#include <cstring>

namespace drawkit {

// SaveDC runs in the initializer list, before anything is selected, so the saved state still holds
// the caller's own pen and brush.
ShapeTools::ShapeTools(HDC dc, const CODComponent& component, bool filled) : m_dc(dc), m_saved(SaveDC(dc)) {
    const CODLineProperties line = component.GetLineProperties();
    const CODFillProperties fill = component.GetFillProperties();
    m_pen = CreatePen(line.m_style, line.m_width, line.m_color);
    const bool solid = filled && fill.m_filled && !component.IsOutlineOnly();
    m_brush = solid ? CreateSolidBrush(fill.m_color) : nullptr;
    SelectObject(dc, m_pen);
    // The stock null brush leaves the inside of a shape unpainted; m_brush stays null, so the
    // destructor has no brush to delete.
    SelectObject(dc, m_brush ? static_cast<HGDIOBJ>(m_brush) : GetStockObject(NULL_BRUSH));
}

ShapeTools::~ShapeTools() {
    // Restoring comes first because it takes the pen and brush out of the context; GDI objects
    // must not be deleted while selected.
    RestoreDC(m_dc, m_saved);
    DeleteObject(m_pen);
    if (m_brush) DeleteObject(m_brush);
}

// The font returned belongs to the caller, who has to delete it. The angle is in tenths of a
// degree, counter-clockwise.
HFONT createFont(const CODFontProperties& font, int angle) {
    LOGFONT lf{};
    // Points to logical units of 0.1 mm: 1 pt = 25.4 / 72 mm.
    lf.lfHeight = -LONG(std::lround(font.m_pointSize * 254.0 / 72.0));
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    lf.lfWeight = font.m_weight;
    lf.lfItalic = font.m_italic ? 1 : 0;
    lf.lfUnderline = font.m_underline ? 1 : 0;
    // The structure starts zeroed, so copying one less than its size keeps a longer name
    // terminated.
    std::strncpy(lf.lfFaceName, font.m_faceName.GetString(), sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

std::vector<POINT> flattenBeziers(const std::vector<POINT>& c, int steps) {
    std::vector<POINT> out;
    if (c.empty()) return out;
    out.push_back(c[0]);
    // Each curve starts at the end of the one before, hence the stride of three. 13 points at 8
    // steps give 1 + 4 * 8 = 33; points left over that make no full curve are ignored.
    for (size_t i = 0; i + 3 < c.size(); i += 3) {
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps, u = 1 - t;
            const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            const double x = b0 * c[i].x + b1 * c[i + 1].x + b2 * c[i + 2].x + b3 * c[i + 3].x;
            const double y = b0 * c[i].y + b1 * c[i + 1].y + b2 * c[i + 2].y + b3 * c[i + 3].y;
            out.push_back(POINT{LONG(std::lround(x)), LONG(std::lround(y))});
        }
    }
    return out;
}

// Four quarters from the rightmost point by way of the smallest y, 13 points in all, with the last
// equal to the first so that the outline closes.
std::vector<POINT> ellipseBeziers(const RECT& r) {
    // The control distance of a quarter circle: 4/3 (sqrt 2 - 1).
    constexpr double k = 0.5522847498;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const double pts[13][2] = {
        {cx + rx, cy},          {cx + rx, cy - k * ry}, {cx + k * rx, cy - ry}, {cx, cy - ry},
        {cx - k * rx, cy - ry}, {cx - rx, cy - k * ry}, {cx - rx, cy},          {cx - rx, cy + k * ry},
        {cx - k * rx, cy + ry}, {cx, cy + ry},          {cx + k * rx, cy + ry}, {cx + rx, cy + k * ry},
        {cx + rx, cy},
    };
    std::vector<POINT> out;
    for (const auto& p : pts) out.push_back(POINT{LONG(std::lround(p[0])), LONG(std::lround(p[1]))});
    return out;
}

// x goes before y in both directions; changing the order or the width would misread stored
// drawings.
void serializePoint(CArchive& ar, POINT& p) {
    if (ar.IsStoring()) {
        ar << LONG(p.x) << LONG(p.y);
    } else {
        LONG x, y;
        ar >> x >> y;
        p = POINT{x, y};
    }
}

std::vector<POINT> transformed(const CODTransform& t, const std::vector<POINT>& points) {
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const POINT& p : points) out.push_back(t.Apply(p));
    return out;
}

}  // namespace drawkit
