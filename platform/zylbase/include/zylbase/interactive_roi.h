#pragma once
// Interactive regions of an image: the user draws or moves a rectangle in
// the image's view, and whether an operation may change an image buffer.
#include <windows.h>

extern "C" {

// Lets the user draw a rectangle (inclusive pixels) on the focused view of
// `image`, starting from *rect when it holds one; TRUE with *rect set when
// the user confirmed it (right button), FALSE when cancelled.
BOOL imgGetInteractiveROI(WORD image, RECT* rect);
// Whether the operation may work on the image buffer: the buffer must hold
// an image, and operations that change it (bit 0x100) need an unprotected
// one. The two further arguments are accepted for the callers' sake.
BOOL imgIsOperationEnabled(DWORD operation, WORD image, int reserved, WORD reserved2);

// The user's region of interest of an image (register 1, imgGetUserROI)
// drawn as a yellow outline in overlay plane 14, which is erased first; a
// region that covers the whole image leaves the plane empty. FALSE for a
// buffer without an image.
BOOL roiDraw(WORD image);
// Before an operation works on the user's region of `image` (and of
// `second`, 0xFFFF for none): 1 to go on, 0 to stop. It stops for a buffer
// without an image, and with a message when the region does not lie
// within `second`. A region smaller than the image is what the operation
// will use: with `flags` bit 0 the user is told so and may stop (OK or
// Cancel; with warnings off the answer is OK).
int imgROIWarning(WORD image, WORD second, int flags);

}  // extern "C"
