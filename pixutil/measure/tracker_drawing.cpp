// The tracker's overlay layers (contexts, colours, erasing, record
// positions for undo) and its simple figures: points, labels, segments,
// lines and polygons.
#include <kpx/mouse.h>

#include <climits>

#include "mouse_tracker.h"
#include "tracker_drawing.h"

using pixutil::tracker::Finish;
using pixutil::tracker::Line;
using pixutil::tracker::Marker;
using pixutil::tracker::MixedLayerContext;
using pixutil::tracker::WholeImageLine;

namespace {

// Draws simple figures on the overlay layers of an image and manages those layers. A drawing
// operation turns user coordinates into pixels, takes a context for the layer its mask names, sets
// the colour, draws, and hands the context to Finish. The table of masks runs parallel to
// m_layers, so an index found in one is used in the other and their order must agree. Most figures
// need a mask of exactly one layer, while the line operations also take combined masks through
// GetLayer.
constexpr int kMasks[5] = {BMPX_LAYER_SCRATCH, BMPX_LAYER_INPUT, BMPX_LAYER_MARKS, BMPX_LAYER_RESULTS, BMPX_LAYER_AXES};
constexpr DWORD kOverlayColour = 0x80000000;
// Labels stand on an opaque grey background, 10 pixels right of their point.
constexpr DWORD kLabelBackground = 0x80000008;
constexpr int kLabelGap = 10;
constexpr int kOpaque = 2;
constexpr int kTransparent = 1;
// Polylines are not filled.
constexpr int kNoFill = 1;
constexpr DWORD kNoFillColour = 7;

// The index of a mask of exactly one layer in the layer table; -1 otherwise.
int LayerIndex(int mask)
{
    for (int i = 0; i < 5; ++i)
        if (mask == kMasks[i])
            return i;
    return -1;
}

}  // namespace

// Picks a single layer from a mask that may combine several. Marks are tested before results, so a
// mask with both gives the marks layer. Scratch and input count only when named alone, and a mask
// that matches no case gives 0.
int CMouseTrackerFB::GetLayer(int mask) const
{
    if (mask == BMPX_LAYER_SCRATCH || mask == BMPX_LAYER_INPUT)
        return m_layers[LayerIndex(mask)];
    if (mask & BMPX_LAYER_MARKS)
        return m_layers[LayerIndex(BMPX_LAYER_MARKS)];
    if (mask & BMPX_LAYER_RESULTS)
        return m_layers[LayerIndex(BMPX_LAYER_RESULTS)];
    return 0;
}

HOVRDC CMouseTrackerFB::GetLayerDC(int mask) const
{
    const int index = LayerIndex(mask);
    if (index < 0)
        return nullptr;
    return ovrGetDC(m_image, m_layers[index], 0);
}

DWORD CMouseTrackerFB::GetDrawColour(int mask) const
{
    if (mask == BMPX_LAYER_AXES)
        return DWORD(mouGetCursorColor(2)) + kOverlayColour;
    return m_markColour;
}

int CMouseTrackerFB::ClearLayers(int mask)
{
    // Each layer named in the mask gets its own erasing context, so masks may be combined here,
    // unlike in GetLayerDC. Finish follows at once to make the erased state visible.
    for (int i = 0; i < 5; ++i) {
        if (!(mask & kMasks[i]))
            continue;
        if (HOVRDC dc = ovrGetDC(m_image, m_layers[i], KPX_OVERLAY_ERASE))
            Finish(dc);
    }
    return 1;
}

int CMouseTrackerFB::GetLayerRecordPos(int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return -1;
    // The position is only read, so the context is released without the redraw that Finish does;
    // SetLayerRecordPos changes what the layer shows and therefore ends with Finish.
    const int position = ovrGetRecordPos(dc);
    ovrReleaseDC(dc);
    return position;
}

int CMouseTrackerFB::SetLayerRecordPos(int position, int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    const BOOL taken = ovrSetRecordPos(dc, position);
    Finish(dc);
    return taken ? 1 : 0;
}

int CMouseTrackerFB::DrawPoint(const VEC4* point, int mask)
{
    if (HOVRDC dc = GetLayerDC(mask)) {
        POINT p{};
        UserToPixel(&p, point);
        ovrSetColor(dc, GetDrawColour(mask));
        Marker(dc, p);
        Finish(dc);
    }
    return 1;
}

int CMouseTrackerFB::DrawLabel(const VEC4* point, LPCSTR text, int mask)
{
    HOVRDC dc = GetLayerDC(mask);
    if (dc == nullptr)
        return 0;
    POINT p{};
    UserToPixel(&p, point);
    SIZE size{};
    ovrGetTextExtent(dc, text, &size);
    ovrSetColor(dc, GetDrawColour(mask));
    ovrSetBkMode(dc, kOpaque);
    ovrSetBkColor(dc, kLabelBackground);
    // Half the text height is taken off to centre the label on its point: for p = (50, 100) and a
    // text 16 high, it is put at (60, 92).
    ovrTextOut(dc, p.x + kLabelGap, p.y - size.cy / 2, text);
    ovrSetBkMode(dc, kTransparent);
    // Shown at once: a label is often the last thing drawn for a result.
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawSegment(const VEC4* p0, const VEC4* p1, const VEC4* centre, int mask)
{
    if (HOVRDC dc = GetLayerDC(mask)) {
        POINT a{}, b{}, c{};
        UserToPixel(&a, p0);
        UserToPixel(&b, p1);
        UserToPixel(&c, centre);
        ovrSetColor(dc, GetDrawColour(mask));
        Marker(dc, a);
        Marker(dc, b);
        Line(dc, a, b);
        Marker(dc, c);
        Finish(dc);
    }
    return 1;
}

int CMouseTrackerFB::DrawPolygon(const VEC4* points, unsigned count, int mask)
{
    // Keeps the block's size within an int. With 8-byte points the limit is 268435455 - 1 =
    // 268435454, which leaves room for the count ahead of the points.
    if (count > unsigned(INT_MAX / sizeof(POINT)) - 1)
        return 0;
    HGLOBAL block = polyAlloc(int(count));
    if (block == nullptr)
        return 0;
    auto* locked = static_cast<LONG*>(GlobalLock(block));
    if (locked == nullptr) {
        GlobalFree(block);
        return 0;
    }
    // The block: a 32-bit count, then the points as pairs of 32-bit values.
    locked[0] = LONG(count);
    auto* pixels = reinterpret_cast<POINT*>(locked + 1);
    for (unsigned i = 0; i < count; ++i)
        UserToPixel(&pixels[i], &points[i]);
    int drawn = 0;
    if (HOVRDC dc = GetLayerDC(mask)) {
        ovrSetColor(dc, GetDrawColour(mask));
        ovrSetBrush(dc, kNoFill, kNoFillColour);
        drawn = ovrPolyline(dc, pixels, int(count)) ? 1 : 0;
        Finish(dc);
    }
    // Reached with or without a context, so a locked block is unlocked and freed exactly once; the
    // result stays 0 when nothing was drawn.
    GlobalUnlock(block);
    GlobalFree(block);
    return drawn;
}

int CMouseTrackerFB::DrawLine(const VEC4* p0, const VEC4* p1, int mask, BOOL wholeImage)
{
    // The long line is drawn in a context of its own, finished before the one for the markers is
    // taken. The segment between the points is then left out below, as the long line already
    // covers it.
    if (wholeImage)
        DrawFullLine(p0, p1, mask);
    POINT a{}, b{};
    UserToPixel(&a, p0);
    UserToPixel(&b, p1);
    HOVRDC dc = MixedLayerContext(*this, mask, 0);
    if (dc == nullptr)
        return 1;
    ovrSetColor(dc, GetDrawColour(mask));
    Marker(dc, a);
    Marker(dc, b);
    if (!wholeImage)
        Line(dc, a, b);
    Finish(dc);
    return 1;
}

int CMouseTrackerFB::DrawFullLine(const VEC4* p0, const VEC4* p1, int mask)
{
    // UserToImage keeps fractions where UserToPixel gives whole pixels; over the width of an
    // image, rounded points close together would visibly turn the line.
    VEC4 a{}, b{};
    UserToImage(&a, p0);
    UserToImage(&b, p1);
    if (HOVRDC dc = MixedLayerContext(*this, mask, 0)) {
        ovrSetColor(dc, GetDrawColour(mask));
        WholeImageLine(dc, a, b, m_width, m_height);
        Finish(dc);
    }
    return 1;
}
