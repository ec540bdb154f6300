#pragma once
// Resizing image buffers and DIBs, fitting them to a viewport, and the
// "Zoom image" dialog.
#include <win/gdi.h>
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

// Completes the record for a source of info->sourceWidth ×
// info->sourceHeight pixels (filled in by the caller) from the wishes it
// gives, the settings the "Resize" dialog saved ("System"/"ZoomAffin") and,
// with BMPX_ZOOM_ASK, the "Resize" dialog itself. 1 when the record is
// complete, 2 when the user cancelled the dialog, 0 when the wishes cannot
// be completed (one size alone, a source of no pixels).
DWORD bmpxGetZoomParams(tagBMPX_ZOOMINFO* info);

// Resizes the source's area into the destination: 1 on success, 0 on
// failure, 2 when the user cancelled. With a region in the destination's
// bits 8 to 15 the source area is resampled into that region; otherwise the
// destination is made anew at the completed size with the source's kind and
// properties and a calibration scaled by the factors. Source and
// destination may be the same buffer.
DWORD bmpxZoomImage(DWORD source, DWORD destination, tagBMPX_ZOOMINFO* info);

// Resamples between two packed DIBs of 8 or 24 bits (the same depth) that
// the caller made: the source rectangle (null: the whole bitmap) into the
// destination rectangle, or, without one, into the whole destination with
// the record completed as bmpxGetZoomParams does. An 8-bit destination gets
// the source's colour table. Results as bmpxZoomImage.
DWORD bmpxZoomDIB(const BITMAPINFOHEADER* source, const RECT* sourceRect, BITMAPINFOHEADER* destination,
    const RECT* destinationRect, tagBMPX_ZOOMINFO* info);

// A resized copy of the source whose longer side is `size` pixels, the other
// side in proportion (interpolation 0 none, 1 bilinear, 2 bicubic; palette
// images are never interpolated). The new buffer's number, 0xFFFF on
// failure.
WORD bmpxAdjustFBtoViewport(DWORD source, unsigned long size, unsigned long interpolation);
// The same for a packed DIB of 8 or 24 bits: a new DIB that the caller
// owns, null on failure; the source is left as it was.
HGLOBAL bmpxAdjustDIBtoViewport(HGLOBAL dib, unsigned long size, unsigned long interpolation);

// The "Zoom image" dialog: the source resized through the imaging kit to
// the size the user gives, into the destination, which becomes the
// displayed image. 1 when the destination holds the result, 0 otherwise
// (also when the user cancelled).
DWORD bmpxZoomBitmapDlg(DWORD source, DWORD destination);
// The width, height and interpolation (0 or 1) of the last confirmed "Zoom
// image" dialog (0xFFFFFFFF each before the first); every pointer may be
// null. Always 1.
DWORD bmpxGetZoomBitmapDlgParams(unsigned long* width, unsigned long* height, unsigned long* interpolation);

}  // extern "C"
