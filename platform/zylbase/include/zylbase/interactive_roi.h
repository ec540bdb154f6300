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

}  // extern "C"
