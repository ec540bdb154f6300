#pragma once
// The image that the image commands of the menu bar work on: the one the
// focused view displays.
#include "kpx/buffers.h"
#include "kpx/display.h"
#include "kpx/views.h"
#include "zylbase/image_buffers.h"

namespace host {

// The focused view's image buffer; KPX_NO_BUFFER when no view has the
// focus or its buffer holds no image.
inline WORD displayedImage() {
    const WORD image = dspGet();
    return image != KPX_NO_BUFFER && bmpGetType(image) != KPX_TYPE_EMPTY ? image : KPX_NO_BUFFER;
}

// Shows the buffer in the focused view, or in a view of its own when none
// has the focus.
inline void showImage(WORD image) {
    imgSetDisplay(image);
    if (dspGet() != image) {
        viewSetImage(1, image);
        imgSetDisplay(image);
    }
    bmpToDisplay(image);
}

}  // namespace host
