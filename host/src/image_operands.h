#pragma once
// The image manager's operands as the commands on two images take them:
// Src (else the displayed image), Src 2, and Dest, or the first free buffer
// when Dest is not set or is one of the sources.
#include "displayed_image.h"

namespace host {

inline bool bufferHoldsImage(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetType(buffer) != KPX_TYPE_EMPTY; }

struct ImageOperands {
    WORD first, second, destination;
};

inline ImageOperands imageOperands() {
    ImageOperands o{opGetSource(), opGetSource2(), opGetDest()};
    if (!bufferHoldsImage(o.first)) o.first = displayedImage();
    if (o.destination == KPX_NO_BUFFER || imgIsSame(o.destination, o.first) || imgIsSame(o.destination, o.second))
        o.destination = imgGetFirstFree();
    return o;
}

}  // namespace host
