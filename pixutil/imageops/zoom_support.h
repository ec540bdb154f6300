#pragma once
// What the resizing functions share: the record for resampling one area
// into another, and the record of a copy fitted to a viewport.
#include <pixutil/zoom.h>
#include <zylmath/zylmath.h>

#include <cmath>

namespace pixutil {

inline MAT_AREA matAreaOf(const RECT& r) { return MAT_AREA {r.left, r.top, r.right, r.bottom}; }

// The record of a source area (its size already in the record) resampled
// into a target area of width × height: the factors between the two, the
// ratio kept when they agree.
inline void zoomBetweenAreas(tagBMPX_ZOOMINFO& info, DWORD width, DWORD height)
{
    info.destinationWidth = width;
    info.destinationHeight = height;
    info.zoomX = double(width) / info.sourceWidth;
    info.zoomY = double(height) / info.sourceHeight;
    info.keepRatio = std::fabs(info.zoomX - info.zoomY) < 1e-7 ? 1 : 0;
}

// The record of a width × height source fitted to a viewport of `size`
// pixels: the longer side becomes `size`, the other follows in proportion;
// no dialog, and palette images are not interpolated.
inline tagBMPX_ZOOMINFO viewportRecord(DWORD width, DWORD height, unsigned long size, unsigned long interpolation)
{
    tagBMPX_ZOOMINFO info {width, height, 0, 0, BMPX_ZOOM_NOT_GIVEN, BMPX_ZOOM_NOT_GIVEN, 0, DWORD(interpolation),
        BMPX_ZOOM_NO_PALETTE_INTERPOLATION};
    if (width <= height) {
        info.destinationHeight = DWORD(size);
        info.destinationWidth = DWORD(matRoundD(double(width) / height * double(size)));
    } else {
        info.destinationWidth = DWORD(size);
        info.destinationHeight = DWORD(matRoundD(double(height) / width * double(size)));
    }
    return info;
}

}  // namespace pixutil
