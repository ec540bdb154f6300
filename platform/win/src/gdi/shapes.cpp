// Lines, shapes and the rectangle helpers (FillRect, FrameRect, edges).
// Shapes cover their rectangle without its right and bottom edges.
#include "raster.h"

#include <QPainterPath>

#include <cmath>

using namespace gdi;

namespace {

// Strokes with the DC's pen; gaps of styled lines get the background
// colour when the background mode is opaque.
void stroke(DC& dc, QPainter* p, const QPainterPath& path) {
    QPen pen = qtPen(dc, *dc.state.pen);
    // A null pen draws nothing, not even the background in the gaps.
    if (pen.style() == Qt::NoPen) return;
    // drawPath would also fill the path with whatever brush the painter still holds.
    p->setBrush(Qt::NoBrush);
    if (pen.style() == Qt::CustomDashLine && dc.state.bkMode == OPAQUE) {
        // The solid line in the background colour goes first, so the dashes drawn over it leave
        // that colour showing in the gaps.
        QPen gaps = pen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(QColor(dc.rgb(dc.state.bkColor)));
        p->setPen(gaps);
        p->drawPath(path);
    }
    p->setPen(pen);
    p->drawPath(path);
}

// An open line through device pixels. One-pixel lines cover each segment
// from its first pixel up to, not including, its last. The cosmetic stroker
// draws [low, high) along the major axis whatever the direction, so
// segments that run backwards move one pixel forwards.
void strokeLines(DC& dc, QPainter* p, const QPolygon& poly) {
    // Thin lines are shifted a pixel as GDI rasterises them; a metafile
    // keeps the points and records one polyline.
    const bool cosmetic = dc.kind != DC::Kind::Metafile && qtPen(dc, *dc.state.pen).widthF() == 0;
    QPainterPath path;
    for (int i = 0; i + 1 < poly.size(); ++i) {
        QPointF a = poly[i], b = poly[i + 1];
        if (cosmetic) {
            QPointF d = b - a;
            // The axis with the larger difference is the major one. From (10, 0) to (4, 0) the
            // shift is one pixel right, so the stroker gets 11 to 5 and covers pixels 5 to 10: the
            // first pixel is drawn and the last is not.
            QPointF shift = std::abs(d.x()) >= std::abs(d.y()) ? QPointF(d.x() < 0 ? 1 : 0, 0)
                                                                  : QPointF(0, d.y() < 0 ? 1 : 0);
            a += shift;
            b += shift;
            // Neighbouring segments can have different shifts, so each starts its own subpath
            // instead of continuing from the last end point.
            path.moveTo(a);
        } else if (i == 0) {
            // Wide lines and metafile lines stay one connected subpath, which lets the pen join
            // the segments at the corners.
            path.moveTo(a);
        }
        path.lineTo(b);
    }
    stroke(dc, p, path);
}

// Fills without an outline; callers stroke afterwards so that the pen lies over the edge of the
// fill.
void fill(DC& dc, QPainter* p, const QPainterPath& path) {
    if (dc.state.brush->style == BS_NULL) return;
    p->setPen(Qt::NoPen);
    // The origin fixes where a patterned brush starts, so it is set before drawing.
    p->setBrushOrigin(dc.state.brushOrg.x, dc.state.brushOrg.y);
    p->setBrush(qtBrush(dc, *dc.state.brush));
    p->drawPath(path);
}

QPolygon devicePolygon(const DC& dc, const POINT* points, int count) {
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << dc.toDevice(points[i]);
    return poly;
}

// The outline of a polygon through device pixels.
QPainterPath outlinePath(const QPolygon& poly) {
    QPainterPath path;
    // Guards the access to the first point below.
    if (poly.isEmpty()) return path;
    path.moveTo(QPointF(poly[0]));
    for (int i = 1; i < poly.size(); ++i) path.lineTo(QPointF(poly[i]));
    path.closeSubpath();
    return path;
}

bool hasPen(const DC& dc) { return dc.state.pen->lineStyle() != PS_NULL; }

// The outline of a shape in `r` (device, right/bottom exclusive): the pen
// runs through the outermost pixels.
QRectF outlineRect(const QRect& r) { return QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1); }

enum class Shape { Rectangle, Ellipse, RoundRect };

// Draws the three closed shapes, with ew and eh used for the corners of RoundRect. A rectangle 10
// by 5 at 0 has its outline from 0.5 to 9.5 and 0.5 to 4.5, through the centres of its outermost
// pixels.
BOOL drawShape(HDC hdc, int left, int top, int right, int bottom, Shape shape, int ew = 0, int eh = 0) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    QRect r = dc->toDeviceRect(left, top, right, bottom);
    PaintScope scope(*dc);
    // Nothing to paint still counts as success.
    if (scope.skip()) return TRUE;
    QPainter* p = scope.painter();
    QRectF outline = outlineRect(r);
    // Without a pen the filled area is one pixel smaller.
    QRectF area = hasPen(*dc) ? QRectF(r) : QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1);
    // ew and eh are the full width and height of the corner ellipse, while Qt takes radii, hence
    // the halving.
    double rx = dc->toDeviceWidth(ew) / 2.0, ry = dc->toDeviceHeight(eh) / 2.0;
    QPainterPath fillPath, strokePath;
    switch (shape) {
    case Shape::Rectangle:
        fillPath.addRect(area);
        strokePath.addRect(outline);
        break;
    case Shape::Ellipse:
        // With a pen the curve is filled up to the line the pen follows, so the fill does not
        // reach beyond the stroke; without one it takes the reduced area.
        fillPath.addEllipse(hasPen(*dc) ? outline : area);
        strokePath.addEllipse(outline);
        break;
    case Shape::RoundRect:
        fillPath.addRoundedRect(hasPen(*dc) ? outline : area, rx, ry);
        strokePath.addRoundedRect(outline, rx, ry);
        break;
    }
    fill(*dc, p, fillPath);
    stroke(*dc, p, strokePath);
    return TRUE;
}

Brush* brushOrSysColor(HBRUSH brush) {
    if (Brush* b = brushOf(brush)) return b;
    // (HBRUSH)(COLOR_xxx + 1) names a system colour.
    auto index = reinterpret_cast<uintptr_t>(brush);
    // Handle value 6 gives index 5, COLOR_WINDOW. Zero, a null handle, falls outside the range and
    // gives no brush.
    return (index >= 1 && index <= 31) ? sysColorBrush(static_cast<int>(index) - 1) : nullptr;
}

// Takes device units and a temporary brush, so the brush selected in the DC stays as it is.
void fillDevice(DC& dc, const QRect& r, COLORREF color) {
    Brush solid;
    solid.color = color;
    patternFill(dc, r, &solid, PATCOPY);
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    // The old position is handed out before it is overwritten. Positions are kept in logical units
    // and mapped when a line is drawn.
    if (previous) *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    DC* dc = dcOf(hdc);
    if (!dc || !position) return FALSE;
    *position = dc->state.position;
    return TRUE;
}

// Leaves the current position alone; LineTo and PolylineTo move it themselves.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DC* dc = dcOf(hdc);
    if (!dc || !points || count < 2) return FALSE;
    PaintScope scope(*dc);
    if (!scope.skip()) strokeLines(*dc, scope.painter(), devicePolygon(*dc, points, count));
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    // The start must be read before the position moves. A thin line omits its last pixel, which
    // the next LineTo from there then covers.
    POINT line[2] = {dc->state.position, {x, y}};
    dc->state.position = {x, y};
    return Polyline(hdc, line, 2);
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    DC* dc = dcOf(hdc);
    if (!dc || !points || count == 0) return FALSE;
    // The current position becomes the first point, so a count of 1 already gives a complete line.
    std::vector<POINT> all{dc->state.position};
    all.insert(all.end(), points, points + count);
    dc->state.position = points[count - 1];
    return Polyline(hdc, all.data(), static_cast<int>(all.size()));
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
    DC* dc = dcOf(hdc);
    // One start point plus three points per curve: 4, 7, 10 and so on. Testing for less than 4
    // first keeps the unsigned subtraction from wrapping at 0.
    if (!dc || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    const QPolygon poly = devicePolygon(*dc, points, int(count));
    QPainterPath path{QPointF(poly[0])};
    // Each curve starts where the previous one ended. With 7 points, i is 1 and then 4.
    for (int i = 1; i + 2 < poly.size(); i += 3)
        path.cubicTo(QPointF(poly[i]), QPointF(poly[i + 1]), QPointF(poly[i + 2]));
    PaintScope scope(*dc);
    if (!scope.skip()) stroke(*dc, scope.painter(), path);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    DC* dc = dcOf(hdc);
    if (!dc || !points || !counts || polygons <= 0) return FALSE;
    // All polygons share one fill path, so the fill mode decides how overlaps and holes between
    // them come out. Filling them one by one would lose the holes.
    QPainterPath fillPath, strokePath;
    fillPath.setFillRule(dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const POINT* at = points;
    for (int i = 0; i < polygons; ++i) {
        // Checked while the paths are being built, before painting starts, so a bad count leaves
        // the surface untouched.
        if (counts[i] < 2) return FALSE;
        QPolygon poly = devicePolygon(*dc, at, counts[i]);
        fillPath.addPolygon(QPolygonF(poly));
        fillPath.closeSubpath();
        strokePath.addPath(outlinePath(poly));
        // The points lie in one array: counts of 4 and 3 use points 0 to 3 and then 4 to 6.
        at += counts[i];
    }
    PaintScope scope(*dc);
    if (scope.skip()) return TRUE;
    fill(*dc, scope.painter(), fillPath);
    stroke(*dc, scope.painter(), strokePath);
    return TRUE;
}

// The address of count serves as a counts array with one entry.
BOOL Polygon(HDC hdc, const POINT* points, int count) { return PolyPolygon(hdc, points, &count, 1); }

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return drawShape(dc, left, top, right, bottom, Shape::Rectangle);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return drawShape(dc, left, top, right, bottom, Shape::Ellipse);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    return drawShape(dc, left, top, right, bottom, Shape::RoundRect, ellipseWidth, ellipseHeight);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    Brush* b = brushOrSysColor(brush);
    if (!dc || !rect || !b) return 0;
    return patternFill(*dc, dc->toDeviceRect(*rect), b, PATCOPY) ? 1 : 0;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    Brush* b = brushOrSysColor(brush);
    if (!dc || !rect || !b) return 0;
    QRect r = dc->toDeviceRect(*rect);
    if (r.isEmpty()) return 1;
    // Borders one logical unit wide.
    int w = std::max(1, dc->toDeviceWidth(1)), h = std::max(1, dc->toDeviceHeight(1));
    // The strips overlap at the corners, which does no harm because PATCOPY gives the same pixels
    // when painted twice.
    patternFill(*dc, QRect(r.left(), r.top(), r.width(), h), b, PATCOPY);
    // bottom() is the last row inside: for rows 0 to 9 and h 2 the strip starts at row 8.
    patternFill(*dc, QRect(r.left(), r.bottom() + 1 - h, r.width(), h), b, PATCOPY);
    patternFill(*dc, QRect(r.left(), r.top(), w, r.height()), b, PATCOPY);
    patternFill(*dc, QRect(r.right() + 1 - w, r.top(), w, r.height()), b, PATCOPY);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return FALSE;
    return patternFill(*dc, dc->toDeviceRect(*rect), nullptr, DSTINVERT) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return FALSE;
    QRect r = dc->toDeviceRect(*rect);
    if (r.isEmpty()) return TRUE;
    // Every other pixel of the border inverted: drawing twice removes it.
    Brush dots;
    // Under PATINVERT a white pattern pixel inverts the destination and a black one leaves it
    // unchanged.
    dots.style = BS_PATTERN;
    dots.pattern = QImage(2, 2, QImage::Format_RGB32);
    dots.pattern.setPixel(0, 0, 0xFFFFFFFFu);
    dots.pattern.setPixel(1, 1, 0xFFFFFFFFu);
    dots.pattern.setPixel(1, 0, 0xFF000000u);
    dots.pattern.setPixel(0, 1, 0xFF000000u);
    POINT org = dc->state.brushOrg;
    // A fixed origin keeps the dots on the same pixels even if the DC's brush origin changes
    // between drawing and erasing.
    dc->state.brushOrg = {0, 0};
    patternFill(*dc, QRect(r.left(), r.top(), r.width(), 1), &dots, PATINVERT);
    // A second pass over the same pixels would undo the first, so the strips must not overlap.
    // With height 1 the top and bottom rows are the same.
    if (r.height() > 1) patternFill(*dc, QRect(r.left(), r.bottom(), r.width(), 1), &dots, PATINVERT);
    if (r.height() > 2) {
        // The sides leave the corners to the rows: for height 5 they cover rows 1 to 3.
        patternFill(*dc, QRect(r.left(), r.top() + 1, 1, r.height() - 2), &dots, PATINVERT);
        if (r.width() > 1) patternFill(*dc, QRect(r.right(), r.top() + 1, 1, r.height() - 2), &dots, PATINVERT);
    }
    dc->state.brushOrg = org;
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return FALSE;
    QRect r = dc->toDeviceRect(*rect);
    // Outer then inner border: colours of the top-left and bottom-right sides.
    struct Border {
        UINT raised, sunken;
        int raisedTL, raisedBR, sunkenTL, sunkenBR;
    };
    const Border borders[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    // r shrinks as borders are drawn, so the inner border lies inside the outer one. A border not
    // asked for takes no space.
    for (int i = 0; i < 2 && !r.isEmpty(); ++i) {
        const Border& b = borders[i];
        if (!(edge & (b.raised | b.sunken))) continue;
        // Raised wins if both the raised and sunken bits of a border are set.
        int tl = (edge & b.raised) ? b.raisedTL : b.sunkenTL;
        int br = (edge & b.raised) ? b.raisedBR : b.sunkenBR;
        if (flags & BF_FLAT) tl = br = i == 0 ? COLOR_BTNSHADOW : COLOR_BTNFACE;
        // Comes after the flat colours, so BF_MONO overrides BF_FLAT.
        if (flags & BF_MONO) tl = br = i == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW;
        if (flags & BF_TOP) fillDevice(*dc, QRect(r.left(), r.top(), r.width(), 1), GetSysColor(tl));
        if (flags & BF_LEFT) fillDevice(*dc, QRect(r.left(), r.top(), 1, r.height()), GetSysColor(tl));
        // Bottom and right follow top and left, so the shared corners at bottom left and top right
        // take the bottom-right colour.
        if (flags & BF_BOTTOM) fillDevice(*dc, QRect(r.left(), r.bottom(), r.width(), 1), GetSysColor(br));
        if (flags & BF_RIGHT) fillDevice(*dc, QRect(r.right(), r.top(), 1, r.height()), GetSysColor(br));
        // Moves in just the sides named in the flags, whose pixels are now taken.
        r.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
    }
    if ((flags & BF_MIDDLE) && !r.isEmpty())
        fillDevice(*dc, r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    // Hands back what remains inside the borders, in logical units: at scale 1, a 20 by 20
    // rectangle at 0 with both borders on four sides becomes 2, 2, 18, 18.
    if (flags & BF_ADJUST) {
        QPointF a = dc->toLogicalF(r.left(), r.top()), b = dc->toLogicalF(r.right() + 1, r.bottom() + 1);
        *rect = {static_cast<LONG>(std::lround(a.x())), static_cast<LONG>(std::lround(a.y())),
                 static_cast<LONG>(std::lround(b.x())), static_cast<LONG>(std::lround(b.y()))};
    }
    return TRUE;
}
