// The displayed image: the buffer in the focused view, which the image
// manager shows as its current image and operations take as the display.
#include "manager_link.h"
#include "zylbase/image_buffers.h"

#include <kpx/monitors.h>
#include <kpx/views.h>

namespace {

// The first view that shows the buffer; 0 when none does.
int viewShowing(WORD buffer) {
    const int views = monGetGrid(1, nullptr, nullptr);
    for (int view = 1; view <= views; ++view)
        if (viewGetImage(view) == buffer) return view;
    return 0;
}

}  // namespace

extern "C" BOOL imgSetDisplay(WORD buffer) {
    if (buffer < 1 || int(buffer) > opGetImageCount()) return FALSE;
    int view = viewShowing(buffer);
    if (view == 0) {
        view = viewGetFocus();
        if (view != 0 && !viewSetImage(view, buffer)) return FALSE;
    }
    if (view != 0) viewSetFocus(view);
    zylbase_image_events::setManagerCurrentImage(buffer);
    return opSetDisplay(buffer);
}
