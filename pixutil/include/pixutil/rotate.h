#pragma once
// Turning images: rotation by any angle and shear, each in a dialog that
// previews the result, and the eight lossless re-orientations (mirrors and
// quarter turns), alone or chosen on a dialog's tool bar.
//
// Image buffer references: the low 8 bits are the buffer number (255 none).
#include <win/types.h>

// Re-orientation codes. Codes 3, 4, 5 and 7 swap the axes: width and
// height, and the X and Y pixel sizes and units.
#define BMPX_ORIENT_ORIGINAL 0         // an unchanged copy
#define BMPX_ORIENT_MIRROR_VERTICAL 1  // left and right exchanged
#define BMPX_ORIENT_MIRROR_HORIZONTAL 2
#define BMPX_ORIENT_MIRROR_DIAGONAL 3      // about the top-left to bottom-right diagonal
#define BMPX_ORIENT_MIRROR_ANTIDIAGONAL 4  // about the bottom-left to top-right diagonal
#define BMPX_ORIENT_ROTATE_RIGHT 5         // 90 degrees clockwise
#define BMPX_ORIENT_ROTATE_180 6
#define BMPX_ORIENT_ROTATE_LEFT 7  // 90 degrees anticlockwise
// "No code": the orientation dialog then starts at BMPX_ORIENT_ORIGINAL.
#define BMPX_ORIENT_NONE 0xFFFFFFFFu

extern "C" {

// Rotates (or shears) the source in the "Rotate Image" ("Shear Image")
// dialog, which previews in `preview` (a preview view) when given, else in
// a preview window opened for the time of the dialog while the active image
// window is minimised. OK writes the result into the destination, drops
// its calibration where pixel sizes no longer hold (every shear; a rotation
// of pixels of different width and height) and displays it. 1 when
// written, 2 after Cancel, 0 on failure.
int bmpxRotateBitmapDlg(unsigned source, unsigned destination, HWND preview);
int bmpxShearBitmapDlg(unsigned source, unsigned destination, HWND preview);

// The angle, the switch (enlarge when rotating, horizontal when shearing)
// and the fill colour (0x00BBGGRR) of the last rotation or shear dialog
// closed, whether with OK or Cancel (0.0, 0 and white before any). Null
// pointers are skipped. 1.
int bmpxGetRotateDlgParams(double* angle, unsigned long* adjustOrHorizontal, unsigned long* fillColour);

// Writes the source re-oriented by `code` (BMPX_ORIENT_...) into the
// destination, which may be the source. Non-zero on success; 0 when the
// source is empty, the destination is protected, the code is unknown or
// the image cannot be made.
int bmpxOrientateImage(unsigned source, unsigned destination, unsigned long code);

// The "Mirror/Rotate Image" dialog: a tool bar of the eight orientations,
// the choice previewed in the focused view. `code` (may be null) preselects
// a code (none or an unknown one: BMPX_ORIENT_ORIGINAL) and receives the
// chosen one. 1 after OK (the destination holds the result and is
// displayed), 2 after Cancel (the former display is restored), 0 when the
// dialog could not start (no destination, empty source, protected
// destination, no preview buffer).
int bmpxOrientateImageDlg(unsigned source, unsigned destination, unsigned long* code);

}  // extern "C"
