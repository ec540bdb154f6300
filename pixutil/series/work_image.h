#pragma once
// Images an operation works in before it writes its destination.
#include <windows.h>

namespace pixutil {

// A new image for an operation's own use that does not take the number of
// `destination`: imgAlloc hands out the first free number, which is the
// destination's when the caller chose the first free buffer, and freeing
// the work image would then take the result with it. The number, or
// 0xFFFF.
WORD allocWorkImage(int width, int height, int bytesPerPixel, WORD destination);

}  // namespace pixutil
