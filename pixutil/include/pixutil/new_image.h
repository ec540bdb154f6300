#pragma once
// The "New Image" dialog: name, size and type of a new image, optionally
// copied from a source image, created in an image buffer. The settings
// (type, size, name, copy flag, colour table of palette types) are kept
// for the process.
#include <windows.h>

extern "C" {

// Asks for the new image and creates it in `destination` (which becomes
// the displayed image). `source` (0xFFFF: none) is the image whose
// properties the dialog may copy. 1 when the image was created; 0 for
// destination 0xFFFF or when it could not be created; 2 for Cancel.
int dlgCreateImage(WORD destination, WORD source);

}  // extern "C"
