// Regions (sets of device pixels) and the clip region of a DC.
#include "raster.h"

#include <QPolygon>

using namespace gdi;

namespace {

// Implements the region and clip calls on QRegion, with regions held behind handles as sets of
// device pixels. Calls that create or combine regions store a QRegion, and calls that report
// complexity classify the result as empty, one rectangle or several. Painting narrows the DC's
// clip to the region while the brush fills its bounding box, then puts the clip back. The clip
// calls edit the optional clip in the DC's state, where no value means no clip is set, unlike an
// empty region, which hides everything.
int kindOf(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts corners in either order and leaves out the right and bottom edges: left 10 and right 4
// give x 4 and width 6, so pixels 4 to 9. Equal edges give an empty rectangle.
QRect normalised(int left, int top, int right, int bottom) {
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QSize(std::abs(right - left), std::abs(bottom - top)));
}

HRGN newRegion(const QRegion& r) {
    Region* g = make<Region>();
    g->region = r;
    return handleOf<HRGN__>(g);
}

// Fills the pixels of a region (device units) with a brush by a raster
// operation, within the DC's clip.
BOOL fillRegion(DC& dc, const QRegion& region, const Brush* brush, DWORD rop) {
    // The optional is saved as a whole, so a DC that had no clip goes back to having none rather
    // than to an explicit region.
    std::optional<QRegion> saved = dc.state.clip;
    dc.state.clip = dc.clipRegion().intersected(region);
    patternFill(dc, region.boundingRect(), brush, rop);
    dc.state.clip = saved;
    return TRUE;
}

// The pixels of a region within (w, h) of its outside.
QRegion frameOf(const QRegion& r, int w, int h) {
    // A pixel is inner when the pixels w to its left and right and h above and below also belong
    // to the region. For a 10 by 10 square at 0 with w 2 and h 1, columns 2 to 7 and rows 1 to 8
    // are inner, leaving two columns at each side and one row at top and bottom.
    QRegion inner = r;
    inner &= r.translated(w, 0);
    inner &= r.translated(-w, 0);
    inner &= r.translated(0, h);
    inner &= r.translated(0, -h);
    return r.subtracted(inner);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return newRegion(QRegion(normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return newRegion(QRegion(normalised(left, top, right, bottom), QRegion::Ellipse));
}

// Points are taken as device units, without a DC to map them. A fill mode other than WINDING
// counts as even-odd.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 2) return nullptr;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    return newRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

// Replaces the contents in place, so the handle keeps naming the same region object.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Region* g = regionOf(region);
    if (!g) return FALSE;
    g->region = QRegion(normalised(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* d = regionOf(dest);
    Region* a = regionOf(src1);
    Region* b = regionOf(src2);
    // The destination must already exist; the second source may be missing just for RGN_COPY.
    if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
    // Each result is complete before it is assigned, so the destination may also be one of the
    // sources.
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    case RGN_COPY: d->region = a->region; break;
    default: return ERROR;
    }
    return kindOf(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* g = regionOf(region);
    if (!g) return ERROR;
    g->region.translate(dx, dy);
    return kindOf(g->region);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    Region* g = regionOf(region);
    if (!g || !rect) return ERROR;
    // QRect's right and bottom are the last pixels inside, so one is added for RECT: columns 0 to
    // 9 give right 10.
    QRect b = g->region.boundingRect();
    *rect = g->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return kindOf(g->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* g = regionOf(region);
    return g && g->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* r) {
    Region* g = regionOf(region);
    if (!g || !r) return FALSE;
    return g->region.intersects(normalised(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* x = regionOf(a);
    Region* y = regionOf(b);
    return x && y && x->region == y->region ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    Region* g = regionOf(region);
    Brush* b = brushOf(brush);
    if (!dc || !g || !b) return FALSE;
    return fillRegion(*dc, g->region, b, PATCOPY);
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    DC* dc = dcOf(hdc);
    Region* g = regionOf(region);
    if (!dc || !g) return FALSE;
    return fillRegion(*dc, g->region, dc->state.brush, PATCOPY);
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    DC* dc = dcOf(hdc);
    Region* g = regionOf(region);
    if (!dc || !g) return FALSE;
    // DSTINVERT depends on the destination alone, so no brush is passed.
    return fillRegion(*dc, g->region, nullptr, DSTINVERT);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    DC* dc = dcOf(hdc);
    Region* g = regionOf(region);
    Brush* b = brushOf(brush);
    if (!dc || !g || !b || width <= 0 || height <= 0) return FALSE;
    return fillRegion(*dc, frameOf(g->region, width, height), b, PATCOPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    DC* dc = dcOf(hdc);
    if (!dc) return ERROR;
    Region* g = regionOf(region);
    if (!g) {
        // A null handle with RGN_COPY removes the clip. A non-null handle that does not resolve is
        // an error and leaves the clip as it was.
        if (mode != RGN_COPY || region) return ERROR;
        dc->state.clip.reset();  // no clipping
        return SIMPLEREGION;
    }
    QRegion current = dc->clipRegion();
    // Built apart from the state, so an unknown mode returns without touching the clip.
    QRegion next;
    switch (mode) {
    case RGN_AND: next = current.intersected(g->region); break;
    case RGN_OR: next = current.united(g->region); break;
    case RGN_XOR: next = current.xored(g->region); break;
    case RGN_DIFF: next = current.subtracted(g->region); break;
    case RGN_COPY: next = g->region; break;
    default: return ERROR;
    }
    dc->state.clip = next;
    return kindOf(dc->clipRegion());
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

// The rectangle is in logical units and is mapped here, whereas ExtSelectClipRgn takes its region
// in device pixels. Afterwards the DC has an explicit clip even if it had none.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return ERROR;
    dc->state.clip = dc->clipRegion().intersected(dc->toDeviceRect(left, top, right, bottom));
    return kindOf(*dc->state.clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return ERROR;
    dc->state.clip = dc->clipRegion().subtracted(dc->toDeviceRect(left, top, right, bottom));
    return kindOf(*dc->state.clip);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DC* dc = dcOf(hdc);
    if (!dc) return ERROR;
    if (dc->state.clip) {
        // The offset is logical and is rounded after scaling: dx 3 at a scale of 1.5 is 4.5, which
        // lround makes 5. A negative scale reverses the move.
        int ddx = static_cast<int>(std::lround(dx * dc->scaleX()));
        int ddy = static_cast<int>(std::lround(dy * dc->scaleY()));
        dc->state.clip->translate(ddx, ddy);
    }
    return kindOf(dc->clipRegion());
}

int GetClipBox(HDC hdc, LPRECT rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return ERROR;
    QRegion clip = dc->clipRegion();
    QRect b = clip.boundingRect();
    // Both corners are mapped and then sorted by min and max, because an axis with a negative
    // scale swaps them.
    QPointF a = dc->toLogicalF(b.left(), b.top()), c = dc->toLogicalF(b.right() + 1, b.bottom() + 1);
    *rect = {static_cast<LONG>(std::lround(std::min(a.x(), c.x()))), static_cast<LONG>(std::lround(std::min(a.y(), c.y()))),
             static_cast<LONG>(std::lround(std::max(a.x(), c.x()))), static_cast<LONG>(std::lround(std::max(a.y(), c.y())))};
    if (clip.isEmpty()) *rect = {0, 0, 0, 0};
    return kindOf(clip);
}

int GetClipRgn(HDC hdc, HRGN region) {
    DC* dc = dcOf(hdc);
    Region* g = regionOf(region);
    if (!dc || !g) return -1;
    // Returns 0 and leaves the caller's region alone when no clip is set; 1 means the clip was
    // copied.
    if (!dc->state.clip) return 0;
    g->region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    return dc && dc->clipRegion().contains(dc->toDevice(x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return FALSE;
    return dc->clipRegion().intersects(dc->toDeviceRect(*rect)) ? TRUE : FALSE;
}
