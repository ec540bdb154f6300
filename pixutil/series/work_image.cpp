#include "work_image.h"

#include <kpx/buffers.h>

namespace pixutil {

WORD allocWorkImage(int width, int height, int bytesPerPixel, WORD destination) {
    const WORD first = imgAlloc(width, height, bytesPerPixel);
    if (first == 0xFFFF || first != (destination & 0xFF)) return first;
    // Holding the destination's number, the engine hands out another.
    const WORD other = imgAlloc(width, height, bytesPerPixel);
    imgFree(first);
    return other;
}

}  // namespace pixutil
