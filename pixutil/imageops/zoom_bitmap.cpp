// Resizing through the imaging kit with the "Zoom image" dialog, and the
// values it was last confirmed with.
#include <afx/module_state.h>
#include <imgkit/geometry.h>
#include <pixutil/bridge.h>
#include <pixutil/zoom.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include "library.h"
#include "zoom_bitmap_dialog.h"

namespace pixutil {
namespace zoom_bitmap_local {

// Converts a buffer to a kit bitmap, asks for the new size in the dialog, resizes the bitmap with
// the kit and writes it to the destination buffer. bmpxZoomBitmapDlg returns 0 on cancel or
// failure, otherwise the result of writing back. The confirmed values go into one shared record,
// which bmpxGetZoomBitmapDlgParams reports and which sets the two check boxes of the next call.
constexpr unsigned long kNotConfirmed = 0xFFFFFFFF;

// The values bmpxGetZoomBitmapDlgParams reports, and the switches the
// dialog offers next time.
struct Remembered {
    // Until the first OK, bmpxGetZoomBitmapDlgParams hands out 0xFFFFFFFF for all three.
    unsigned long width = kNotConfirmed, height = kNotConfirmed, interpolation = kNotConfirmed;
    bool keepRatio = true;
    bool interpolate = false;
};

Remembered& remembered()
{
    static Remembered values;
    return values;
}

}  // namespace zoom_bitmap_local
}  // namespace pixutil

extern "C" DWORD bmpxZoomBitmapDlg(DWORD source, DWORD destination)
{
    using namespace pixutil;
    using namespace pixutil::zoom_bitmap_local;
    KITBITMAP bitmap {};
    if (bmpxConvertToBitmapHandle(source, &bitmap) != 1)
        return 0;
    const int oldWidth = bitmap.width, oldHeight = bitmap.height;
    ZoomBitmapChoice choice;
    choice.width = oldWidth;
    choice.height = oldHeight;
    choice.ratio = double(oldWidth) / oldHeight;
    choice.keepRatio = remembered().keepRatio;
    choice.interpolation = remembered().interpolate;
    INT_PTR result = 0;
    {
        CAfxResourceScope resources(moduleInstance());
        CBmpxZoomBitmapDlg dialog(choice);
        result = dialog.DoModal();
        choice = dialog.Choice();
    }
    // Once converted, the bitmap has to be freed here: cancel, a failed resize and the normal end
    // each do so.
    if (result != IDOK) {
        kitFreeBitmap(&bitmap);
        return 0;
    }
    Remembered& last = remembered();
    // Recorded before completeSize, so the reported size is the fields as they stood: for a 640 by
    // 480 image with the width edited to 320 it is 320 by 480, while the resize uses 320 by 240.
    last.width = static_cast<unsigned long>(choice.width);
    last.height = static_cast<unsigned long>(choice.height);
    last.interpolation = choice.interpolation ? 1 : 0;
    last.keepRatio = choice.keepRatio;
    last.interpolate = choice.interpolation;
    choice.completeSize();
    if (kitSizeBitmap(&bitmap, choice.width, choice.height,
            choice.interpolation ? KIT_SIZE_BILINEAR : KIT_SIZE_NORMAL) != KIT_SUCCESS) {
        kitFreeBitmap(&bitmap);
        return 0;
    }
    const DWORD written = bmpxConvertFromBitmapHandle(destination, &bitmap, source);
    kitFreeBitmap(&bitmap);
    if (written == 1) {
        const WORD from = WORD(source & 0xFF), to = WORD(destination & 0xFF);
        // The extent the image covers stays the same, so going from 640 to 320 columns doubles the
        // X pixel size; Z is carried over as it is.
        imgSetScale(to, imgGetScaleX(from) * oldWidth / choice.width, imgGetScaleY(from) * oldHeight / choice.height,
            imgGetScaleZ(from));
        if (to < opGetImageCount())
            opSetDisplay(to);
    }
    return written;
}

extern "C" DWORD bmpxGetZoomBitmapDlgParams(unsigned long* width, unsigned long* height, unsigned long* interpolation)
{
    using namespace pixutil::zoom_bitmap_local;
    const Remembered& last = remembered();
    if (width != nullptr)
        *width = last.width;
    if (height != nullptr)
        *height = last.height;
    if (interpolation != nullptr)
        *interpolation = last.interpolation;
    return 1;
}
