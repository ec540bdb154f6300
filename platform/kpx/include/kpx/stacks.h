#pragma once
// KPX stacks: the frames of an image buffer and their properties, and
// projections through a stack.
//
// Every image has one or more frames of equal size and kind; one is current
// and is what the pixel functions see. An image with more than one frame is
// a stack. Frame properties: 1 the page or index the frame came from (LONG),
// 3 its Z position (double, in the stack's Z unit). Stack properties: 9 the
// Z unit (KPXUNIT; pixels until set); every other number is a LONG kept for
// the callers (0 until set; 3 is 0 for a plain stack of slices).
#include "kpx/types.h"

extern "C" {

BOOL bmpIsStack(WORD buffer);
// The number of frames (0 when the buffer holds no image).
int bmpGetFrameCount(WORD buffer);
// The current frame (from 0); -1 when the buffer holds no image.
int bmpGetFrame(WORD buffer);
BOOL bmpSetFrame(WORD buffer, int frame);
// Appends `count` zero-filled frames (1 to 65535 in all, within the size
// limit); the current frame stays.
BOOL bmpAppendFrame(WORD buffer, int count);

// Reads or writes frame property 1 (LONG*) or 3 (double*) of a frame.
BOOL bmpGetFrameProp(WORD buffer, int frame, int property, void* value);
BOOL bmpSetFrameProp(WORD buffer, int frame, int property, const void* value);
// Stack property 9 copies the Z unit to `value` (a KPXUNIT*) and returns
// TRUE; any other property returns its LONG value (and copies it to `value`
// when not null). 0 when the buffer holds no image.
LONG bmpGetStackProp(WORD buffer, int property, void* value);
// Property 9 takes a KPXUNIT*, any other a LONG*.
BOOL bmpSetStackProp(WORD buffer, int property, const void* value);

// The first frame's Z position, the mean spacing ((last - first) / (frames
// - 1), 1.0 for one frame) and the Z unit; frames without a given position
// count as index × 1.0. Outputs may be null.
BOOL bmpGetStackScaleZ(WORD buffer, double* offset, double* spacing, KPXUNIT* unit);
// The Z spacing in the unit of the X calibration (the properties "ScaleX"
// and "UnitX", kpx/properties.h): both units lengths in metres (any
// exponent), or both pixels. FALSE when they cannot be compared.
BOOL bmpGetXYAdaptedStackScaleZ(WORD buffer, double* spacing);
// The Z positions and units of the frames: with `flags` 0 those of the
// frames whose position was given, in frame order; with 1 every frame's
// (a frame without a given position counts as its index). The number
// written; `units` may be null.
int bmpGetZOffsetArrayFromStack(WORD buffer, double* positions, KPXUNIT* units, int flags);

// Projection of a stack along an axis into `destination` (re-created):
//   axis 0: seen along X, the result has frames columns and height rows
//   (column z, row y); axis 1: seen along Y, width columns and frames rows
//   (column x, row z); axis 2: seen along Z, width × height.
//   mode 1 sum (a two-byte mono result, saturated at 65535), 2 minimum,
//   4 maximum (the source's kind), 8 the single slice `slice` (counted from
//   0 along the axis). Flag 0x40000000 leaves the first and the last frame
//   out (projections over more than two frames); flag 0x80000000 stretches
//   the Z axis by the Z spacing in X units (bmpGetXYAdaptedStackScaleZ) over
//   the X scale.
//   `zoom` scales the result's image axes, `zoomZ` its Z axis (nearest
//   pixel; each at least one pixel).
BOOL bmpComputeProjection(WORD source, WORD destination, int axis, DWORD mode, int slice, double zoom,
                          double zoomZ);

}  // extern "C"
