#pragma once
// Button bitmaps in the current system colours.
#include <windows.h>

// Loads a bitmap resource as a 32-bit bitmap whose button colours follow
// the system colours: black becomes the button text colour, dark grey
// (128, 128, 128) the button shadow, light grey (192, 192, 192) the button
// face and white the button highlight. `mono` is not used (colour bitmaps
// only). Null when the resource is missing or damaged.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE instance, HRSRC resource, BOOL mono = FALSE);
