// Filling a shape, its surroundings or a whole image with a colour that
// the user picks while each colour offered is shown.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/particles.h>
#include <kpx/views.h>
#include <pixutil/channels.h>
#include <pixutil/colour_select.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <string>

#include "pixel_colour.h"
#include "resource.h"
#include "shape_fill.h"
#include "shape_internal.h"

namespace pixutil {
namespace shape_fill_local {

// Fills a shape, its surroundings or a whole image, writing each colour offered straight into the
// target as the preview. The dialog calls back previewFill or previewClear, which turn the colour
// into a stored value through offeredValue and redraw. A backup taken first undoes a cancelled
// choice, so the last preview is also the final result. Fills that ask nothing run previewFill
// once with the given colour.
constexpr int kRgb = 0x200;
constexpr UINT kRedrawAll = 0x2F;
constexpr int kFillShape = 0;

// What the fill preview needs for every colour offered.
struct FillContext {
    WORD target;
    WORD source;
    WORD shapeBuffer;
    // 0 paints the shape itself; any other value floods the target and then copies the source's
    // pixels back under the shape.
    int mode;
    int dx;
    int dy;
    tagBMPX_BORDER border;
    // Read only when the shape itself is painted; kNoColour then keeps the source's pixels around
    // it.
    DWORD background;
};

// The value a colour offered is filled with: for one-byte images the
// palette entry of the index takes the colour and the index is the value.
DWORD offeredValue(WORD target, COLORREF colour, int index)
{
    // Changing the palette entry makes the colour show exactly, even if the palette did not hold
    // it before. Without an index there is no entry to change, and storedColour takes the low byte
    // of the colour instead.
    if (bmpGetDimension(target, nullptr, nullptr) == 1 && index >= 0) {
        bmpUpdateColorEntry(target, index, colour);
        return DWORD(index);
    }
    return storedColour(target, colour);
}

void redraw()
{
    bmpInvalidateView(0, kRedrawAll, 0);
    bmpUpdateView(0);
}

void CALLBACK previewFill(COLORREF colour, int index, int, LPARAM data)
{
    const auto* fill = reinterpret_cast<const FillContext*>(data);
    const DWORD value = offeredValue(fill->target, colour, index);
    const KPXBORDER border = kpxBorder(fill->border);
    // Both branches rebuild the whole target before the shape is drawn, so nothing of a colour or
    // border offered earlier stays behind.
    if (fill->mode != kFillShape) {
        bmpClear(fill->target, value, kNoBuffer);
        orvCopyDetectionPixelsEx(fill->shapeBuffer, fill->source, fill->target, fill->dx, fill->dy,
                                 kCopySourcePixels, &border);
    } else {
        if (fill->background == CBmpxShape::kNoColour)
            imgCopy(fill->source, fill->target);
        else
            clearWithColour(fill->target, fill->background);
        orvCopyDetectionPixelsEx(fill->shapeBuffer, fill->source, fill->target, fill->dx, fill->dy, LONG(value),
                                 &border);
    }
    redraw();
}

void CALLBACK previewClear(COLORREF colour, int index, int, LPARAM data)
{
    const WORD target = WORD(data);
    bmpClear(target, offeredValue(target, colour, index), kNoBuffer);
    redraw();
}

// The colour of a palette index as a COLORREF.
COLORREF paletteColour(WORD buffer, int index)
{
    BYTE rgb[3] = {};
    bmpReadLUT(buffer, index, 1, rgb);
    return RGB(rgb[0], rgb[1], rgb[2]);
}

// A copy of an image in a buffer of its own; kNoBuffer when none can be had.
WORD backupOf(WORD buffer)
{
    const WORD backup = imgAlloc(16, 16, 1);
    // A failed copy frees the buffer here, so a caller that gets kNoBuffer has nothing to release.
    if (backup != kNoBuffer && !imgCopy(buffer, backup)) {
        imgFree(backup);
        return kNoBuffer;
    }
    return backup;
}

}  // namespace shape_fill_local

DWORD storedColour(WORD buffer, DWORD colour)
{
    // For a one-byte image 0x123 becomes index 0x23. For an RGB image pure red, 0x0000FF as a
    // COLORREF, becomes 0xFF0000.
    if (bmpGetDimension(buffer, nullptr, nullptr) == 1)
        return colour & 0xFF;
    return bmpGetType(buffer) == shape_fill_local::kRgb ? exchangeRedAndBlue(colour) : colour;
}

void clearWithColour(WORD buffer, DWORD colour)
{
    bmpClear(buffer, storedColour(buffer, colour), kNoBuffer);
}

namespace shape_fill_local {

extern "C" int dlgFillDetection(unsigned short target, unsigned short source, DWORD* colour,
                                unsigned short shapeBuffer, int mode, int dx, int dy, int ask)
{
    // The null border makes the extended call use the default one, and kNoColour leaves the
    // surroundings as the source has them.
    return dlgFillDetectionEx(target, source, colour, shapeBuffer, mode, dx, dy, nullptr, CBmpxShape::kNoColour,
                              ask);
}

extern "C" int dlgFillDetectionEx(unsigned short target, unsigned short source, DWORD* colour,
                                  unsigned short shapeBuffer, int mode, int dx, int dy, tagBMPX_BORDER* border,
                                  DWORD background, BOOL ask)
{
    if (colour == nullptr)
        return 0;
    const LONG instance = imgGetInstance(target);
    // The target as it was: what a cancel gives back, and the source when
    // the fill reads the image it writes.
    const WORD backup = backupOf(target);
    if (backup == kNoBuffer)
        return 0;
    FillContext fill{target, target == source ? backup : source, shapeBuffer, mode, dx, dy, {}, background};
    if (border != nullptr)
        fill.border = *border;
    else
        bmpxInitBorder(&fill.border);
    // A fill without a question counts as confirmed.
    int result = 1;
    if (ask) {
        CBmpxHideOverlay hidden;
        const std::string title = bmpxLoadString(IDS_PIX_SELECT_FILL_COLOR);
        // The dialog gets the same border record that previewFill reads, so a change made to it
        // there counts in the next preview. The caller's record takes it over whatever the answer.
        result = dlgSelectColor(target, colour, &previewFill, reinterpret_cast<LPARAM>(&fill), 0, title.c_str(),
                                &fill.border);
        if (border != nullptr)
            *border = fill.border;
        // The previews have overwritten the target, so any answer but 1 must copy the old pixels
        // back.
        if (result != 1)
            imgCopy(backup, target);
    } else if (bmpGetDimension(target, nullptr, nullptr) == 1) {
        // The colour is an index here. Passing the entry's present colour along with it makes
        // offeredValue write back what the palette already holds, so the palette does not change.
        const int index = int(*colour & 0xFF);
        previewFill(paletteColour(target, index), index, 1, reinterpret_cast<LPARAM>(&fill));
    } else {
        previewFill(*colour, int(*colour), 1, reinterpret_cast<LPARAM>(&fill));
    }
    // The instance number is put back after a fill as well as after a cancel.
    imgSetInstance(target, instance);
    imgShowProps(target, TRUE);
    imgFree(backup);
    return result;
}

extern "C" int dlgFillImage(unsigned short target, DWORD* colour, const char* title)
{
    const WORD backup = backupOf(target);
    if (backup == kNoBuffer)
        return 0;
    const LONG instance = imgGetInstance(target);
    const std::string caption = title != nullptr ? title : bmpxLoadString(IDS_PIX_SELECT_FILL_COLOR);
    // previewClear needs nothing but the target, so the buffer number itself travels as the
    // callback's data.
    const int result = dlgSelectColor(target, colour, &previewClear, LPARAM(target), 0, caption.c_str(), nullptr);
    // Here the old instance number returns only together with the old pixels.
    if (result != 1) {
        imgCopy(backup, target);
        imgSetInstance(target, instance);
    }
    imgFree(backup);
    imgShowProps(target, TRUE);
    return result;
}

extern "C" int bmpxFillShapeDlg(HBMPXSHAPE shape, DWORD target, DWORD source, int mode, BOOL move)
{
    CBmpxHideOverlay hidden;
    const WORD to = kpxBufferOf(WORD(target)), from = kpxBufferOf(WORD(source));
    if (!bmpxShapeExists(shape) || bmpGetType(to) == 0 || imgIsBusy(to))
        return 0;
    opSetDisplay(to);
    // The drag needs the target on display, hence the order. Without a drag, a translation set
    // earlier is used; if either half is still unset, both become 0, since the marker would
    // otherwise be taken for a real offset.
    if (move)
        dragShape(shape);
    else if (shape->m_translationX == CBmpxShape::kNoTranslation ||
             shape->m_translationY == CBmpxShape::kNoTranslation)
        shape->m_translationX = shape->m_translationY = 0;
    // A pointer into the shape, so the colour picked is remembered there and offered at the next
    // fill.
    DWORD* colour = mode != kFillShape ? &shape->m_backgroundColour : &shape->m_shapeColour;
    return dlgFillDetectionEx(to, from, colour, shape->m_shapeBuffer, mode, shape->m_translationX,
                              shape->m_translationY, &shape->m_border, shape->m_backgroundColour,
                              (shape->m_flags & CBmpxShape::kColourDialogs) != 0);
}

}  // namespace shape_fill_local
}  // namespace pixutil
