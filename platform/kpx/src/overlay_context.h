#pragma once
// Drawing into an overlay plane through a context (kpx/overlays.h), for the
// engine's own drawing functions outside the ovr* family's file.
#include "kpx/overlays.h"
#include "overlay_items.h"

namespace kpx {

// The context when it is live, else null.
HOVRDC liveOverlayContext(HOVRDC context);
// A figure of `shape` with the context's colour, pen, brush and text
// settings (the context must be live).
OverlayItem overlayContextItem(HOVRDC context, OverlayShape shape);
// Records a figure into the context's plane; FALSE when the context is not
// live or its image is gone.
BOOL recordOverlayItem(HOVRDC context, OverlayItem item);
// Repaints the views of a buffer's overlay.
void showOverlay(WORD buffer);

}  // namespace kpx
