#pragma once
// Pens, brushes and fonts of a component selected into a DC for one
// drawing, and the flattening of curved outlines into polygons.
#include "drawkit/properties.h"

#include <windows.h>

#include <vector>

class CODComponent;

namespace drawkit {

// Selects the component's pen and brush (a hollow brush when `filled` is
// false or the component shows its outline only); restores the DC after.
class ShapeTools {
public:
    ShapeTools(HDC dc, const CODComponent& component, bool filled);
    ~ShapeTools();
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;

private:
    HDC m_dc;
    int m_saved;
    HPEN m_pen;
    HBRUSH m_brush;
};

// The component's font, turned by `angle` tenths of a degree.
HFONT createFont(const CODFontProperties& font, int angle);

// Points along cubic Bézier segments (a start and three points per
// segment), `steps` per segment.
std::vector<POINT> flattenBeziers(const std::vector<POINT>& controls, int steps = 16);
// The four cubic segments of the ellipse in the rectangle (13 points).
std::vector<POINT> ellipseBeziers(const RECT& rect);

}  // namespace drawkit

class CArchive;
struct CODTransform;

namespace drawkit {

void serializePoint(CArchive& ar, POINT& p);
std::vector<POINT> transformed(const CODTransform& t, const std::vector<POINT>& points);

}  // namespace drawkit
