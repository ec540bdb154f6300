#pragma once
// Fitting a document frame to what its view shows: the area the view may
// take within the main frame's MDI client, and the frame placed at the
// client's top left around a view of a given size.
#include <afx/frame.h>

namespace pixutil {

struct FrameFit {
    CFrameWnd* frame = nullptr;
    SIZE available{};  // the MDI client's size less the frame's border
    SIZE border{};     // the frame's size less the view's client size
};

// The view's frame with its area; false when the view has no frame.
bool measureFrame(const CWnd* view, FrameFit& fit);

// Moves the frame to the MDI client's top left, sized for a view of
// `viewSize`, and repaints it.
void placeFrame(const FrameFit& fit, SIZE viewSize);

}  // namespace pixutil
