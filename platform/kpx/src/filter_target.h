#pragma once
// What a filter reads and writes: the source reference's area and a
// destination area of the same size, with an optional mask.
#include "buffer.h"

namespace kpx {

struct FilterTarget {
    Area source;
    Area destination;
    const Buffer* mask = nullptr;  // of the destination image's size; null: everywhere
    bool maskLetsThrough(int x, int y) const
    {
        return kpx::maskLetsThrough(mask, destination.left + x, destination.top + y);
    }
};

// Resolves source, destination and mask. The destination's area is used
// when it holds an image (current frame) of the source area's size, kind and
// pixel size; otherwise the destination is made a one-frame image of that
// size and kind holding a copy of the source's area, with the source's
// table and display map. The mask (0xFFFF none) must hold an image of the
// destination image's size. False (nothing changed) when the source holds
// no image, the destination number is bad, the mask does not fit or the
// destination cannot be made.
bool prepareFilterTarget(WORD source, WORD destination, WORD mask, FilterTarget* target);

}  // namespace kpx
