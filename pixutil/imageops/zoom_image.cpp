// Resizing of image buffers: the resize record completed from the saved
// settings, and the resampling through the mathematics library.
#include "pixutil/zoom.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>
#include <zylmath/zylmath.h>
#include <zylutil/profile.h>

#include <cmath>
#include <cstdio>

namespace zoom_image {

constexpr DWORD kFieldZoomX = 1703;
constexpr DWORD kFieldZoomY = 1702;
constexpr DWORD kFieldWidth = 1706;
constexpr int kPaletteType = 0x600;
constexpr int kBinaryType = 0x500;
constexpr int kGreyType = 0x100;

// A factor is not given when both of its halves match the mark.
bool factorGiven(double value) { return value != BMPX_ZOOM_NOT_GIVEN; }
bool sizeGiven(DWORD value) { return value != BMPX_ZOOM_NOT_GIVEN_SIZE; }

// The "Resize" settings last confirmed, or their defaults for the source.
struct Saved {
    unsigned interpolation = 0, width = 0, height = 0;
    double zoomX = 1.0, zoomY = 1.0;
    int keepRatio = 1;
    unsigned lastField = kFieldWidth;
};

Saved loadSaved(const tagBMPX_ZOOMINFO& info) {
    Saved s;
    s.width = info.sourceWidth;
    s.height = info.sourceHeight;
    char text[260] = "";
    appGetProfileString("System", "ZoomAffin", "", text, sizeof text, 3);
    Saved read;
    if (std::sscanf(text, "%u , %u , %u , %lf , %lf , %d , %u", &read.interpolation, &read.width, &read.height,
                    &read.zoomX, &read.zoomY, &read.keepRatio, &read.lastField) == 7)
        s = read;
    return s;
}

// Completes the record; 1 when complete, 0 when it cannot be. The dialog
// that asks the user is not part of this library yet: asking fails.
DWORD completeParameters(tagBMPX_ZOOMINFO& info) {
    const Saved s = loadSaved(info);
    const bool lastIsFactor = s.lastField == kFieldZoomX || s.lastField == kFieldZoomY;
    const bool widthLeads = s.lastField == kFieldZoomX || s.lastField == kFieldWidth;
    if (!sizeGiven(info.interpolation)) info.interpolation = s.interpolation;
    auto takeSaved = [&] {
        if (!lastIsFactor) {
            info.destinationWidth = s.width;
            info.destinationHeight = s.height;
            info.zoomX = info.zoomY = BMPX_ZOOM_NOT_GIVEN;
        } else {
            info.zoomX = s.zoomX;
            info.zoomY = s.zoomY;
            info.destinationWidth = info.destinationHeight = BMPX_ZOOM_NOT_GIVEN_SIZE;
        }
    };
    const bool gx = factorGiven(info.zoomX), gy = factorGiven(info.zoomY);
    if (info.flags & BMPX_ZOOM_FACTORS_FIRST) {
        if (!gx && !gy) {
            takeSaved();
            if (!sizeGiven(info.keepRatio)) info.keepRatio = DWORD(s.keepRatio);
        } else if (gx && gy) {
            if (!sizeGiven(info.keepRatio)) info.keepRatio = std::fabs(info.zoomX - info.zoomY) < 1e-7 ? 1 : 0;
            info.destinationWidth = info.destinationHeight = BMPX_ZOOM_NOT_GIVEN_SIZE;
        } else {
            if (!sizeGiven(info.keepRatio)) info.keepRatio = DWORD(s.keepRatio);
            if (info.keepRatio == 1) {
                if (gx) info.zoomY = info.zoomX;
                else info.zoomX = info.zoomY;
            } else if (gx) {
                info.zoomY = s.zoomY / s.zoomX * info.zoomX;
            } else {
                info.zoomX = s.zoomX / s.zoomY * info.zoomY;
            }
        }
    } else {
        if (!sizeGiven(info.keepRatio)) info.keepRatio = DWORD(s.keepRatio);
        if (!sizeGiven(info.destinationWidth) && !sizeGiven(info.destinationHeight) && !gx && !gy) takeSaved();
    }
    if (info.sourceWidth == 0 || info.sourceHeight == 0) return 0;
    if (sizeGiven(info.destinationWidth) && sizeGiven(info.destinationHeight)) {
        if (info.keepRatio == 1) {
            const double r = double(info.sourceHeight) / info.sourceWidth;
            if (widthLeads)
                info.destinationHeight = DWORD(matRoundD(info.destinationWidth * r));
            else
                info.destinationWidth = DWORD(matRoundD(info.destinationHeight / r));
        }
        info.zoomX = double(info.destinationWidth) / info.sourceWidth;
        info.zoomY = double(info.destinationHeight) / info.sourceHeight;
    } else {
        if (!factorGiven(info.zoomX) || !factorGiven(info.zoomY)) return 0;
        if (info.keepRatio == 1) {
            if (widthLeads) info.zoomY = info.zoomX;
            else info.zoomX = info.zoomY;
        }
        info.destinationWidth = DWORD(matRoundD(info.sourceWidth * info.zoomX));
        info.destinationHeight = DWORD(matRoundD(info.sourceHeight * info.zoomY));
    }
    if (info.flags & BMPX_ZOOM_ASK) return 0;
    if (info.flags & BMPX_ZOOM_NO_PALETTE_INTERPOLATION) info.interpolation = 0;
    return 1;
}

MAT_AREA areaOf(const RECT& r) { return MAT_AREA{r.left, r.top, r.right, r.bottom}; }

}  // namespace zoom_image

extern "C" DWORD bmpxZoomImage(DWORD source, DWORD destination, tagBMPX_ZOOMINFO* info) {
    namespace z = zoom_image;
    if (!info) return 0;
    const WORD src = WORD(source & 0xFF);
    WORD dstRef = WORD(destination & 0xFFFF);
    if (bmpGetType(WORD(dstRef & 0xFF)) == 0) dstRef &= 0xFF;
    const WORD dst = WORD(dstRef & 0xFF);
    RECT sourceArea{};
    if (!bmpGetROI(WORD(source & 0xFFFF), &sourceArea)) return 0;
    info->sourceWidth = DWORD(sourceArea.right - sourceArea.left + 1);
    info->sourceHeight = DWORD(sourceArea.bottom - sourceArea.top + 1);
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(src, &width, &height);
    const int type = bmpGetType(src);
    if (!(pixelSize == 1 && type == z::kPaletteType)) info->flags &= ~DWORD(BMPX_ZOOM_NO_PALETTE_INTERPOLATION);

    const bool regionMode = (dstRef & 0xFF00) != 0;
    RECT targetArea{};
    if (regionMode) {
        if ((info->flags & BMPX_ZOOM_ASK) || bmpGetType(dst) != type ||
            bmpGetDimension(dst, nullptr, nullptr) != pixelSize || !bmpGetROI(dstRef, &targetArea))
            return 0;
        info->destinationWidth = DWORD(targetArea.right - targetArea.left + 1);
        info->destinationHeight = DWORD(targetArea.bottom - targetArea.top + 1);
        info->zoomX = double(info->destinationWidth) / info->sourceWidth;
        info->zoomY = double(info->destinationHeight) / info->sourceHeight;
        info->keepRatio = std::fabs(info->zoomX - info->zoomY) < 1e-7 ? 1 : 0;
    } else {
        const DWORD completed = z::completeParameters(*info);
        if (completed != 1) return completed;
    }

    // Onto itself the image is resized into a copy that then replaces it.
    WORD target = dst;
    WORD temporary = 0xFFFF;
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
    LPBYTE* sourceRows = bmpAllocRowPointers(src);
    LPBYTE* targetRows = bmpAllocRowPointers(target);
    WORD targetWidth = 0, targetHeight = 0;
    bmpGetDimension(target, &targetWidth, &targetHeight);
    const MAT_AREA from = z::areaOf(sourceArea);
    const MAT_AREA to = z::areaOf(targetArea);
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
        imgSetScaleX(target, imgGetScaleX(src) * info->sourceWidth / info->destinationWidth);
        imgSetScaleY(target, imgGetScaleY(src) * info->sourceHeight / info->destinationHeight);
        imgSetInstance(target, imgGetInstance(src) + 1);
        if (type == z::kBinaryType && info->interpolation != 0) bmpSetType(target, z::kGreyType);
    }
    if (temporary != 0xFFFF) {
        if (regionMode) {
            // Region registers belong to no buffer: the same one selects the
            // copy's resized area.
            bmpCopy(WORD((dstRef & 0xFF00) | temporary), dstRef);
        } else {
            imgCopy(temporary, dst);
            imgSetInstance(dst, imgGetInstance(temporary));
        }
        imgFree(temporary);
    }
    if (!regionMode) imgShowProps(dst, TRUE);
    return 1;
}
