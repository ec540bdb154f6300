#pragma once
// Alignment of one image to another by a similarity transformation
// (rotation about the image centres, one zoom for both axes, a shift),
// found from pairs of corresponding points the user assigns and refined by
// maximising the grey-value correlation inside the user's rectangles.
#include <win/types.h>

#include <cstddef>

// Called whenever the search finds a better correlation.
using BMPX_MALIGN_PROGRESS = void (*)(double correlation, void* context);

#pragma pack(push, 1)
// Parameters in and results out. The record is part of the exported
// interface: packed, no gaps, 84 bytes; `cbSize` must hold 84.
struct tagBMPX_MULTIALIGN {
    DWORD cbSize;
    DWORD dwFlags;     // BMPX_MALIGN_* below
    double dZoom;      // zoom found (or given, with BMPX_MALIGN_NOSEARCH)
    double dRotation;  // radians, 0 to 2 pi
    double dShiftX;    // translation in pixels of the second image
    double dShiftY;
    double dCorrelation;  // correlation coefficient of the result
    // Resampling mode: 1 none, 2 bilinear, 4 bicubic; 0 and 0xFFFFFFFF
    // mean 2.
    DWORD nInterpolation;
    // Sampling factor of the coarse stage, 0.1 to 1.0; 0 and the largest
    // double mean 0.4.
    double dSampling;
    BMPX_MALIGN_PROGRESS pfnProgress;  // may be null
    void* pContext;                    // second argument of pfnProgress
    // Hidden while the user assigns the points, shown again afterwards; may
    // be null.
    HWND hWndHide;
};
#pragma pack(pop)
static_assert(sizeof(tagBMPX_MULTIALIGN) == 84, "tagBMPX_MULTIALIGN is exported packed");
static_assert(offsetof(tagBMPX_MULTIALIGN, nInterpolation) == 48 && offsetof(tagBMPX_MULTIALIGN, pfnProgress) == 60,
              "tagBMPX_MULTIALIGN keeps its fields' order without gaps");

// Flags of tagBMPX_MULTIALIGN::dwFlags.
#define BMPX_MALIGN_NOSEARCH 1u     // render with the transformation in the record
#define BMPX_MALIGN_SEARCHONLY 2u   // search only, render nothing
#define BMPX_MALIGN_REDGREEN 4u     // render the red-green overlay of both images
#define BMPX_MALIGN_NOZOOM 8u       // the zoom is fixed at 1.0
#define BMPX_MALIGN_NOROTATION 16u  // the rotation is fixed at 0
#define BMPX_MALIGN_NODIALOG 32u    // bmpxMultiAlignImages runs without its dialog

// The most point pairs one alignment takes; a further pair is refused.
#define BMPX_MALIGN_MAX_PAIRS 32u

extern "C" {

// Aligns `first` to `second` (image buffer numbers, low byte used) and
// renders the result into `destination`. The user assigns at least three
// point pairs: a rectangle dragged in the second image and confirmed with
// the right button (its centre the point, its pixels the area compared),
// then a click on the same spot in the first image. Shift with the
// rectangle removes the last pair, Shift with the click drops the pair
// being made; a pair that disagrees with the others in rotation or zoom is
// reported (message 646) and removed; any other mouse answer ends the
// assignment, and so does the 32nd pair. The search then fills dZoom,
// dRotation, dShiftX, dShiftY, dCorrelation and nInterpolation. With
// BMPX_MALIGN_NOSEARCH nothing is searched and the record's transformation
// is rendered; with BMPX_MALIGN_SEARCHONLY the destination is left as it
// is. The destination gets the second image's size and properties and the
// first image's pixel type, name and instance + 1; with
// BMPX_MALIGN_REDGREEN it is an RGB image holding the aligned first image
// (as grey) in green and the second in red. FALSE, the destination
// untouched, for a null record, a `cbSize` other than 84, identical or
// empty buffers, a busy destination, fewer than three pairs, pairs that give
// no estimate, a transformation without inverse, or missing memory.
BOOL bmpxDoMultiAlign(DWORD first, DWORD second, DWORD destination, tagBMPX_MULTIALIGN* record);

}  // extern "C"
