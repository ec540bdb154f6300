// Copying the source's pixels under a shape into another image, moved by
// the user and with its border previewed on request.
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/mouse.h>
#include <kpx/particles.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/windows.h>

#include "shape_internal.h"

namespace pixutil {
namespace shape_copy_local {

// Copies the source's pixels under a shape into a destination image, after an optional drag of the
// shape. Without the dialog the copy goes straight to the destination. With it, each border change
// is tried out in a preview buffer, which reaches the destination only when the user confirms.
constexpr UINT kRedrawAll = 0x2F;

// The buffers of the interactive copy while its border dialog runs.
struct CopyPreviewState {
    WORD target = kNoBuffer;
    WORD source = kNoBuffer;
    WORD preview = kNoBuffer;
};
// The callback's one user value carries the shape, so the buffers reach previewCopy through this
// variable. It holds one interactive copy at a time.
CopyPreviewState g_copy;

BOOL copyUnderShape(const CBmpxShape& shape, WORD source, WORD destination)
{
    const KPXBORDER border = kpxBorder(shape.m_border);
    return orvCopyDetectionPixelsEx(shape.m_shapeBuffer, source, destination, shape.m_translationX,
                                    shape.m_translationY, kCopySourcePixels, &border);
}

void CALLBACK previewCopy(COLORREF, int, int, LPARAM user)
{
    const auto* shape = reinterpret_cast<const CBmpxShape*>(user);
    // Each preview starts again from the untouched destination; otherwise pixels copied with an
    // earlier, wider border would remain.
    if (!imgCopy(g_copy.target, g_copy.preview))
        return;
    copyUnderShape(*shape, g_copy.source, g_copy.preview);
    bmpToDisplay(g_copy.preview);
}

// The copy previewed while the user edits the border; 1 when confirmed.
int copyWithBorderDialog(CBmpxShape* shape, WORD source, WORD destination)
{
    const WORD preview = imgAlloc(16, 16, 1);
    if (preview == kNoBuffer)
        return 0;
    g_copy = CopyPreviewState{destination, source, preview};
    tagBMPX_PREVIEWCALL call{&previewCopy, 0xFFFFFFFF, 0, reinterpret_cast<LPARAM>(shape)};
    // Called once by hand so that the copy is on display before the first change in the dialog.
    previewCopy(call.first, int(call.second), 1, call.user);
    int result = 0;
    if (bmpxEditBorder(utlGetActiveFrameChild(), &shape->m_border, TRUE, TRUE, &call) == 1) {
        // Read before the copy and set again after it, so the destination keeps its own instance
        // number.
        const LONG instance = imgGetInstance(destination);
        result = imgCopy(preview, destination) ? 1 : 0;
        imgSetInstance(destination, instance);
    }
    imgFree(preview);
    g_copy = CopyPreviewState{};
    return result;
}

extern "C" int bmpxCopyShapePixels(HBMPXSHAPE shape, DWORD source, DWORD destination, BOOL move, BOOL editBorder)
{
    const WORD previous = opGetDisplay();
    if (shape == nullptr || !bmpxCheckParamsForCopyShapePixels(shape->m_shapeBuffer, source, destination))
        return 0;
    const WORD from = kpxBufferOf(WORD(source)), to = kpxBufferOf(WORD(destination));
    opSetDisplay(to);
    mouClipCursor(FALSE);
    // The destination is already displayed here, so the user drags the shape over the image that
    // will receive the pixels.
    if (move)
        dragShape(shape);
    const int result = editBorder ? copyWithBorderDialog(shape, from, to) : copyUnderShape(*shape, from, to);
    if (result) {
        displayIfVisible(to, previous);
        viewInvalidate(0, kRedrawAll, 0);
        viewUpdate(0);
    } else {
        // A refused, failed or cancelled copy brings back the image displayed before.
        opSetDisplay(previous);
    }
    return result;
}

}  // namespace shape_copy_local
}  // namespace pixutil
