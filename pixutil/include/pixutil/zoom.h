#pragma once
// Resizing image buffers.
#include <win/types.h>

// The resize record: given wishes are completed from the saved settings.
struct tagBMPX_ZOOMINFO {
    DWORD sourceWidth;
    DWORD sourceHeight;
    DWORD destinationWidth;   // 0xFFFFFFFF: not given
    DWORD destinationHeight;  // 0xFFFFFFFF: not given
    double zoomX;             // BMPX_ZOOM_NOT_GIVEN: not given
    double zoomY;
    DWORD keepRatio;      // 1 keep X/Y, 0 independent, 0xFFFFFFFF not given
    DWORD interpolation;  // 0 none, 1 bilinear, 2 bicubic, 0xFFFFFFFF not given
    DWORD flags;          // BMPX_ZOOM_ flags
};

#define BMPX_ZOOM_NOT_GIVEN_SIZE 0xFFFFFFFFu
// The largest finite double marks a factor that is not given.
#define BMPX_ZOOM_NOT_GIVEN 1.7976931348623157e308
#define BMPX_ZOOM_ASK 4
#define BMPX_ZOOM_NO_PALETTE_INTERPOLATION 8
#define BMPX_ZOOM_FACTORS_FIRST 16

extern "C" {

// Resizes the source's area into the destination: 1 on success, 0 on
// failure, 2 when the user cancelled. With a region in the destination's
// bits 8 to 15 the source area is resampled into that region; otherwise the
// destination is made anew at the completed size with the source's kind and
// properties and a calibration scaled by the factors. Source and
// destination may be the same buffer.
DWORD bmpxZoomImage(DWORD source, DWORD destination, tagBMPX_ZOOMINFO* info);

}  // extern "C"
