// Resizing of image buffers through the mathematics library's resampler.
#include "pixutil/zoom.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>

#include "zoom_support.h"

namespace zoom_image {

// Resizes image buffers by handing their row pointers to matZoomImage. The low byte of each
// argument selects the buffer and the next byte a region. With a destination region the result
// goes into that area of an existing image; otherwise the destination is created at the completed
// size and takes over the source's properties, palette and adjusted calibration. Resizing a buffer
// onto itself goes through a temporary copy, which is freed on the later exits.
constexpr int kPaletteType = 0x600;
constexpr int kBinaryType = 0x500;
constexpr int kGreyType = 0x100;

}  // namespace zoom_image

extern "C" DWORD bmpxZoomImage(DWORD source, DWORD destination, tagBMPX_ZOOMINFO* info) {
    namespace z = zoom_image;
    if (!info) return 0;
    const WORD src = WORD(source & 0xFF);
    WORD dstRef = WORD(destination & 0xFFFF);
    // A destination of type 0 loses its region byte, so 0x0305 becomes 5 and the image is created
    // whole instead of being written into an area.
    if (bmpGetType(WORD(dstRef & 0xFF)) == 0) dstRef &= 0xFF;
    const WORD dst = WORD(dstRef & 0xFF);
    RECT sourceArea{};
    if (!bmpGetROI(WORD(source & 0xFFFF), &sourceArea)) return 0;
    info->sourceWidth = DWORD(sourceArea.right - sourceArea.left + 1);
    info->sourceHeight = DWORD(sourceArea.bottom - sourceArea.top + 1);
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(src, &width, &height);
    const int type = bmpGetType(src);
    // The flag can stay set only for 8-bit palette images, whose pixels are indices that must not
    // be averaged.
    if (!(pixelSize == 1 && type == z::kPaletteType)) info->flags &= ~DWORD(BMPX_ZOOM_NO_PALETTE_INTERPOLATION);

    const bool regionMode = (dstRef & 0xFF00) != 0;
    RECT targetArea{};
    // An area can take only pixels of the same type and size, and its own size leaves nothing to
    // ask the user.
    if (regionMode) {
        if ((info->flags & BMPX_ZOOM_ASK) || bmpGetType(dst) != type ||
            bmpGetDimension(dst, nullptr, nullptr) != pixelSize || !bmpGetROI(dstRef, &targetArea))
            return 0;
        pixutil::zoomBetweenAreas(*info, DWORD(targetArea.right - targetArea.left + 1),
                                  DWORD(targetArea.bottom - targetArea.top + 1));
    } else {
        const DWORD completed = bmpxGetZoomParams(info);
        if (completed != 1) return completed;
    }

    // Onto itself the image is resized into a copy that then replaces it.
    WORD target = dst;
    WORD temporary = 0xFFFF;
    // Writing into the source would change pixels still to be read. The copy is a full image
    // because region mode skips bmpCreate and writes straight into it.
    if (src == dst) {
        temporary = imgAlloc(16, 16, 1);
        if (temporary == 0xFFFF) return 0;
        imgCopy(src, temporary);
        target = temporary;
    }
    auto dropTemporary = [&] {
        if (temporary != 0xFFFF) imgFree(temporary);
    };
    if (!regionMode) {
        if (!bmpCreate(target, int(info->destinationWidth), int(info->destinationHeight), pixelSize * 8, type)) {
            dropTemporary();
            return 0;
        }
        imgCopyProps(src, target);
        if (type == z::kPaletteType) bmpCopyLUT(src, target);
    }
    if (info->flags & BMPX_ZOOM_NO_PALETTE_INTERPOLATION) info->interpolation = 0;
    // Row pointers are fetched after bmpCreate, which sets up the target's pixels.
    LPBYTE* sourceRows = bmpAllocRowPointers(src);
    LPBYTE* targetRows = bmpAllocRowPointers(target);
    WORD targetWidth = 0, targetHeight = 0;
    bmpGetDimension(target, &targetWidth, &targetHeight);
    const MAT_AREA from = pixutil::matAreaOf(sourceArea);
    const MAT_AREA to = pixutil::matAreaOf(targetArea);
    int32_t resized = 0;
    if (sourceRows && targetRows)
        resized = matZoomImage(width, height, DWORD(pixelSize), reinterpret_cast<void**>(sourceRows), &from,
                               targetWidth, targetHeight, reinterpret_cast<void**>(targetRows),
                               regionMode ? &to : nullptr, info->interpolation);
    if (sourceRows) bmpFreeRowPointers(sourceRows);
    if (targetRows) bmpFreeRowPointers(targetRows);
    if (!resized) {
        dropTemporary();
        return 0;
    }
    if (!regionMode) {
        // The covered extent is kept: 400 columns of size 0.5 reduced to 200 get size 1.0.
        imgSetScaleX(target, imgGetScaleX(src) * info->sourceWidth / info->destinationWidth);
        imgSetScaleY(target, imgGetScaleY(src) * info->sourceHeight / info->destinationHeight);
        imgSetInstance(target, imgGetInstance(src) + 1);
        // Interpolation produces values between the two a binary image has, so the result becomes
        // grey.
        if (type == z::kBinaryType && info->interpolation != 0) bmpSetType(target, z::kGreyType);
    }
    if (temporary != 0xFFFF) {
        if (regionMode) {
            // Region registers belong to no buffer: the same one selects the
            // copy's resized area.
            bmpCopy(WORD((dstRef & 0xFF00) | temporary), dstRef);
        } else {
            imgCopy(temporary, dst);
            // The destination ends at its old instance plus 1, whatever imgCopy leaves there.
            imgSetInstance(dst, imgGetInstance(temporary));
        }
        imgFree(temporary);
    }
    if (!regionMode) imgShowProps(dst, TRUE);
    return 1;
}
