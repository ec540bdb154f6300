#pragma once
// The "Visualize 3D Image" sheet over an image stack: axis-aligned
// projections and slices (the "Projection" page, which can play the slices
// as a movie) and rotated views (the "Projection Plus" page).
#include <windows.h>

// Projection kinds (one at a time).
#define BMPX_VIS3D_SUM 1
#define BMPX_VIS3D_MAXIMUM 2
#define BMPX_VIS3D_MINIMUM 4
#define BMPX_VIS3D_SLICE 8
// Options: leave the first and the last frame out; the viewing direction
// (exactly one of X, Y, Z); respect the ratio of the axes.
#define BMPX_VIS3D_SKIP_ENDS 2
#define BMPX_VIS3D_AXIS_X 4
#define BMPX_VIS3D_AXIS_Y 8
#define BMPX_VIS3D_AXIS_Z 16
#define BMPX_VIS3D_RATIO 32
// Kinds or options of the caller that leave the page's stored choice.
#define BMPX_VIS3D_KEEP 0xFFFFFFFFu

extern "C" {

// Runs the sheet over the stack in `source` (and `source2`, shown beside it
// when it has the same geometry). On OK the result of the active page goes
// into `destination` (and the second result into `destination2`) unless
// that is 0xFFFF or busy, and the kinds and options (either pointer may be
// null) receive the page's choice. 1 OK, 2 Cancel, 0 when the sheet did not
// open (an empty source, or a Z spacing without the unit of X and Y,
// which is told in a message).
int bmpxVisualizeStack3D(WORD source, WORD source2, WORD destination, WORD destination2, DWORD* kinds, DWORD* options);

}  // extern "C"
