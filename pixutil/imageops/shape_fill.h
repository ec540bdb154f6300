#pragma once
// Filling with a colour as the image stores it.
#include <windows.h>

namespace pixutil {

// The value a colour is written as into `buffer`: the palette index in its
// low byte for one-byte images, red and blue exchanged for RGB images,
// else the colour itself.
DWORD storedColour(WORD buffer, DWORD colour);
// Clears the whole buffer with a colour as above.
void clearWithColour(WORD buffer, DWORD colour);

}  // namespace pixutil
