#pragma once
// Resizing image stacks along X, Y and Z, and the "Resize" dialog for
// stacks. Both functions work on one record, so that a caller can replay a
// resize on another stack.
#include <win/types.h>

// The 3D resize record. An unset size is BMPX_ZOOM3D_UNSET_SIZE, an unset
// factor BMPX_ZOOM3D_UNSET_FACTOR.
struct tagBMPX_ZOOMINFO3D {
    DWORD sourceWidth;  // filled in by bmpxZoomImage3D
    DWORD sourceHeight;
    DWORD sourceFrames;
    DWORD sizeX;  // the new width, height and frame count
    DWORD sizeY;
    DWORD sizeZ;
    double factorX;  // new size / source size per axis
    double factorY;
    double factorZ;
    DWORD zoomMode;  // BMPX_ZOOM3D_ axes mode; 0xFFFFFFFF: the stored one
    DWORD interpolation;  // 0 off, 1 trilinear; 0xFFFFFFFF: the stored one
    DWORD flags;  // BMPX_ZOOM3D_ flags
    DWORD lastField;  // the field the user set last
    DWORD lastXYField;  // the X or Y field the user set last
    DWORD fieldX;  // BMPX_ZOOM3D_FACTOR_X or BMPX_ZOOM3D_SIZE_X: set last on that
                   // axis
    DWORD fieldY;  // BMPX_ZOOM3D_FACTOR_Y or BMPX_ZOOM3D_SIZE_Y
    DWORD fieldZ;  // BMPX_ZOOM3D_FACTOR_Z or BMPX_ZOOM3D_SIZE_Z
};

#define BMPX_ZOOM3D_UNSET_SIZE 0xFFFFFFFFu
// The largest finite double.
#define BMPX_ZOOM3D_UNSET_FACTOR 1.7976931348623157e308
#define BMPX_ZOOM3D_UNSET 0xFFFFFFFFu

// Axes modes.
#define BMPX_ZOOM3D_INDEPENDENT 0
#define BMPX_ZOOM3D_KEEP_XY 1
#define BMPX_ZOOM3D_HOMOGENEOUS 2

// Flags: in.
#define BMPX_ZOOM3D_ASK 4
#define BMPX_ZOOM3D_NO_PALETTE_INTERPOLATION 8
#define BMPX_ZOOM3D_FROM_SETTINGS 0x100
// Flags: out after a dialog, the axes given by their factor.
#define BMPX_ZOOM3D_X_BY_FACTOR 128
#define BMPX_ZOOM3D_Y_BY_FACTOR 64
#define BMPX_ZOOM3D_Z_BY_FACTOR 32

// The dialog's fields, which also name the field set last.
#define BMPX_ZOOM3D_FACTOR_X 1703
#define BMPX_ZOOM3D_FACTOR_Y 1702
#define BMPX_ZOOM3D_FACTOR_Z 1704
#define BMPX_ZOOM3D_SIZE_X 1706
#define BMPX_ZOOM3D_SIZE_Y 1707
#define BMPX_ZOOM3D_SIZE_Z 1708

extern "C" {

// Completes the record for a source of sourceWidth × sourceHeight ×
// sourceFrames (from the record, or with BMPX_ZOOM3D_FROM_SETTINGS from the
// settings the dialog stored, "System"/"ZoomAffin3D"); with BMPX_ZOOM3D_ASK
// the user then sees and changes it in the "Resize" dialog. 1 when the
// record is complete (after OK, or without a dialog), 2 when the user
// cancelled, 0 when it cannot be completed.
DWORD bmpxGetZoomParams3D(tagBMPX_ZOOMINFO3D* info);

// Resizes the stack in `source` into `destination` (made anew with the
// source's kind and properties; X/Y scale, Z positions and instance follow
// the resize). Nonzero when the stack was resized; 2 when the user
// cancelled the dialog. After a dialog the record keeps only what the user
// set, so that it resizes other stacks alike.
int bmpxZoomImage3D(WORD source, WORD destination, tagBMPX_ZOOMINFO3D* info);

}  // extern "C"
