// Resizing of packed DIBs through the mathematics library's resampler.
#include <kpx/dib.h>
#include <windows.h>
#include <pixutil/zoom.h>
#include <zylmath/image_arrays.h>

#include <cstdlib>

#include "zoom_support.h"

namespace pixutil {
namespace zoom_dib_local {

// Resizes packed DIBs by handing row pointers of source and destination to matZoomImage.
// bmpxZoomDIB works between two DIBs the caller supplies, whole or by rectangle, and fills in the
// caller's resize record on the way. bmpxAdjustDIBtoViewport makes such a record for a viewport
// size, allocates the destination from it and calls bmpxZoomDIB. A top-down DIB has a negative
// height, so the code works with absolute sides.
DWORD widthOf(const BITMAPINFOHEADER* h) { return DWORD(std::labs(long(h->biWidth))); }
DWORD heightOf(const BITMAPINFOHEADER* h) { return DWORD(std::labs(long(h->biHeight))); }

}  // namespace zoom_dib_local
}  // namespace pixutil

extern "C" DWORD bmpxZoomDIB(const BITMAPINFOHEADER* source, const RECT* sourceRect, BITMAPINFOHEADER* destination,
    const RECT* destinationRect, tagBMPX_ZOOMINFO* info)
{
    using namespace pixutil;
    using namespace pixutil::zoom_dib_local;
    if (source == nullptr || destination == nullptr || info == nullptr || !dibIsValid(source) ||
        !dibIsValid(destination))
        return 0;
    const int bits = source->biBitCount;
    // The resampler is told whole bytes per pixel (`bits / 8`), so just 1 and 3 bytes are
    // accepted, and both DIBs must agree.
    if ((bits != 8 && bits != 24) || destination->biBitCount != bits)
        return 0;
    const DWORD sourceWidth = widthOf(source), sourceHeight = heightOf(source);
    const DWORD destinationWidth = widthOf(destination), destinationHeight = heightOf(destination);
    // Rectangles here are inclusive: right and bottom name the last column and row, so 0 to 99 is
    // 100 wide.
    const RECT wholeSource {0, 0, LONG(sourceWidth) - 1, LONG(sourceHeight) - 1};
    const RECT from = sourceRect != nullptr ? *sourceRect : wholeSource;
    if (from.right < from.left || from.bottom < from.top)
        return 0;
    info->sourceWidth = DWORD(from.right - from.left + 1);
    info->sourceHeight = DWORD(from.bottom - from.top + 1);
    // The flag can stay set only for an 8-bit source that is not grey. Its pixels are palette
    // indices, and the mean of two indices may be an unrelated colour.
    if (!(bits == 8 && !dibIsGray256(source)))
        info->flags &= ~DWORD(BMPX_ZOOM_NO_PALETTE_INTERPOLATION);
    // Two areas already fix the factors, so asking the user is refused. Without a destination
    // rectangle bmpxGetZoomParams completes the record, and any result of it other than 1 is
    // passed on.
    if (destinationRect != nullptr) {
        if (info->flags & BMPX_ZOOM_ASK)
            return 0;
        if (destinationRect->right < destinationRect->left || destinationRect->bottom < destinationRect->top)
            return 0;
        zoomBetweenAreas(*info, DWORD(destinationRect->right - destinationRect->left + 1),
            DWORD(destinationRect->bottom - destinationRect->top + 1));
    } else {
        const DWORD completed = bmpxGetZoomParams(info);
        if (completed != 1)
            return completed;
    }
    // bmpxGetZoomParams does this as well, but the branch with a destination rectangle does not go
    // through it.
    if (info->flags & BMPX_ZOOM_NO_PALETTE_INTERPOLATION)
        info->interpolation = 0;
    if (bits == 8)
        dibCopyPalette(destination, source);
    // The rows are only read from the source.
    LPBYTE* sourceRows = dibAllocRowPointers(const_cast<BITMAPINFOHEADER*>(source));
    LPBYTE* destinationRows = dibAllocRowPointers(destination);
    const MAT_AREA fromArea = matAreaOf(from);
    MAT_AREA toArea {};
    if (destinationRect != nullptr)
        toArea = matAreaOf(*destinationRect);
    int32_t resized = 0;
    if (sourceRows != nullptr && destinationRows != nullptr)
        resized = matZoomImage(sourceWidth, sourceHeight, DWORD(bits / 8), reinterpret_cast<void**>(sourceRows),
            &fromArea, destinationWidth, destinationHeight, reinterpret_cast<void**>(destinationRows),
            destinationRect != nullptr ? &toArea : nullptr, info->interpolation);
    if (sourceRows != nullptr)
        dibFreeRowPointers(sourceRows);
    if (destinationRows != nullptr)
        dibFreeRowPointers(destinationRows);
    return resized != 0 ? 1 : 0;
}

extern "C" HGLOBAL bmpxAdjustDIBtoViewport(HGLOBAL dib, unsigned long size, unsigned long interpolation)
{
    using namespace pixutil;
    using namespace pixutil::zoom_dib_local;
    const auto* source = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (source == nullptr)
        return nullptr;
    if (!dibIsValid(source) || size == 0) {
        GlobalUnlock(dib);
        return nullptr;
    }
    // Only the colours the table holds are read.
    const RGBQUAD* colours = nullptr;
    int count = 0;
    if (source->biBitCount <= 8) {
        colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(source) + source->biSize);
        const int entries = 1 << source->biBitCount;
        // By the DIB format a `biClrUsed` of 0 means a full table, 16 entries at 4 bits; a larger
        // count than that is cut to the full table.
        count = source->biClrUsed != 0 && source->biClrUsed < DWORD(entries) ? int(source->biClrUsed) : entries;
    }
    tagBMPX_ZOOMINFO info = viewportRecord(widthOf(source), heightOf(source), size, interpolation);
    HGLOBAL resized =
        dibAlloc(int(info.destinationWidth), int(info.destinationHeight), source->biBitCount, colours, count);
    DWORD result = 0;
    if (resized != nullptr) {
        auto* target = static_cast<BITMAPINFOHEADER*>(GlobalLock(resized));
        if (target != nullptr)
            result = bmpxZoomDIB(source, nullptr, target, nullptr, &info);
        GlobalUnlock(resized);
    }
    GlobalUnlock(dib);
    // Also reached for depths bmpxZoomDIB refuses, such as 4 bits. The new DIB is then freed here;
    // on success it passes to the caller. The source handle is only unlocked, not freed.
    if (result != 1) {
        if (resized != nullptr)
            GlobalFree(resized);
        return nullptr;
    }
    return resized;
}
