#pragma once
// The image that the image commands of the menu bar work on: the one the
// focused view displays.
#include "kpx/buffers.h"
#include "kpx/display.h"

namespace host {

// The focused view's image buffer; KPX_NO_BUFFER when no view has the
// focus or its buffer holds no image.
inline WORD displayedImage() {
    const WORD image = dspGet();
    return image != KPX_NO_BUFFER && bmpGetType(image) != KPX_TYPE_EMPTY ? image : KPX_NO_BUFFER;
}

}  // namespace host
