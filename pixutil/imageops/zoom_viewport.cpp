// A resized copy of an image buffer fitted to a viewport.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <pixutil/zoom.h>

#include "zoom_support.h"

// Allocates a buffer, gives it the source's type and palette, then resamples the source's region
// into it in proportion. The caller owns the returned buffer; 0xFFFF means failure.
extern "C" WORD bmpxAdjustFBtoViewport(DWORD source, unsigned long size, unsigned long interpolation)
{
    using namespace pixutil;
    constexpr WORD kNone = 0xFFFF;
    constexpr int kPaletteType = 0x600;
    const WORD buffer = WORD(source & 0xFF);
    const int type = bmpGetType(buffer);
    RECT area {};
    if (type == 0 || size == 0 || !bmpGetROI(WORD(source & 0xFFFF), &area))
        return kNone;
    // The region's edges are inclusive: left 10 and right 19 make 10 pixels, hence the + 1.
    tagBMPX_ZOOMINFO info =
        viewportRecord(DWORD(area.right - area.left + 1), DWORD(area.bottom - area.top + 1), size, interpolation);
    const WORD copy =
        imgAlloc(int(info.destinationWidth), int(info.destinationHeight), bmpGetDimension(buffer, nullptr, nullptr));
    if (copy == kNone)
        return kNone;
    bmpSetType(copy, type);
    if (type == kPaletteType)
        bmpCopyLUT(buffer, copy);
    if (bmpxZoomImage(source, copy, &info) != 1) {
        // Nobody else knows the copy yet, so a failed resize must free it here.
        imgFree(copy);
        return kNone;
    }
    return copy;
}
