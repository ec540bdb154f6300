#pragma once
// The display range of two-byte images.
#include <windows.h>

extern "C" {

// Sets the display map of a two-byte image to (low, high); a negative
// bound takes the image's smallest or largest value.
BOOL imgAdjust16BitDispl(WORD buffer, double low, double high);

}  // extern "C"
