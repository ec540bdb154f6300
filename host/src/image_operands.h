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

// `destination`, or the first free buffer when it is not set or is one of
// the two sources.
inline WORD destinationApartFrom(WORD destination, WORD first, WORD second) {
    if (destination == KPX_NO_BUFFER || imgIsSame(destination, first) || imgIsSame(destination, second))
        return imgGetFirstFree();
    return destination;
}

inline ImageOperands imageOperands() {
    ImageOperands o{opGetSource(), opGetSource2(), opGetDest()};
    if (!bufferHoldsImage(o.first)) o.first = displayedImage();
    o.destination = destinationApartFrom(o.destination, o.first, o.second);
    return o;
}

}  // namespace host
