// The area a document frame's view may take, and placing the frame.
#include "preview_frame_fit.h"

namespace pixutil {

// Measures the border as the frame's outer size less the view's client size, which placeFrame adds
// back around the wanted view size. A 420 by 340 frame around a 400 by 300 view has a 20 by 40
// border, so a 1000 by 700 MDI client leaves 980 by 660.
bool measureFrame(const CWnd* view, FrameFit& fit)
{
    fit.frame = view ? view->GetParentFrame() : nullptr;
    if (!fit.frame) return false;
    RECT client{}, frame{}, viewClient{};
    ::GetClientRect(::GetParent(fit.frame->m_hWnd), &client);
    fit.frame->GetWindowRect(&frame);
    view->GetClientRect(&viewClient);
    fit.border = {(frame.right - frame.left) - viewClient.right, (frame.bottom - frame.top) - viewClient.bottom};
    fit.available = {client.right - fit.border.cx, client.bottom - fit.border.cy};
    return true;
}

void placeFrame(const FrameFit& fit, SIZE viewSize)
{
    // Moved without repainting, since the two calls below repaint the whole frame once.
    fit.frame->MoveWindow(0, 0, viewSize.cx + fit.border.cx, viewSize.cy + fit.border.cy, FALSE);
    fit.frame->Invalidate(TRUE);
    fit.frame->UpdateWindow();
}

}  // namespace pixutil
