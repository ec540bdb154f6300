// Fitting the document window to the displayed image (single mode).
#include "mvp_internal.h"

#include <algorithm>

// Resizes the document window so that its only viewport shows the whole image, as far as the MDI
// client area has room. It measures what the frame adds around the viewport, adds that to the
// displayed image size and clips the sum. The window keeps its position, and FALSE means that
// nothing was resized.
extern "C" BOOL mvpAdjustViewSize(int index) {
    CMvpView* view = mvp::view();
    CMvpWnd* frame = mvp::state().currentWindow;
    if (view == nullptr || frame == nullptr || index < 1 || index > view->m_count) return FALSE;
    CMvpViewport* v = view->viewport(index);
    if (v == nullptr || v->m_pRecord == nullptr) return FALSE;
    const LONG width = v->DisplayedWidth(), height = v->DisplayedHeight();
    if (width == 0 || height == 0 || view->m_count != 1 || frame->IsIconic() || frame->IsZoomed() ||
        mvp::liveAcquisitionInFocus())
        return FALSE;
    RECT outer, client;
    frame->GetWindowRect(&outer);
    v->GetClientRect(&client);
    int extraWidth = (outer.right - outer.left) - client.right;
    int extraHeight = (outer.bottom - outer.top) - client.bottom;
    SCROLLINFO info{sizeof info, SIF_RANGE};
    // A visible scroll bar is outside the client area and so was counted in the extra size; it is
    // taken out again.
    if (::GetScrollInfo(v->m_hWnd, SB_HORZ, &info) && info.nMax > info.nMin) extraHeight -= GetSystemMetrics(SM_CYVTHUMB);
    info = SCROLLINFO{sizeof info, SIF_RANGE};
    if (::GetScrollInfo(v->m_hWnd, SB_VERT, &info) && info.nMax > info.nMin) extraWidth -= GetSystemMetrics(SM_CXHTHUMB);
    HWND mdiClient = ::GetParent(frame->m_hWnd);
    RECT area;
    ::GetClientRect(mdiClient, &area);
    POINT place{outer.left, outer.top};
    ::ScreenToClient(mdiClient, &place);
    int newWidth = width + extraWidth, newHeight = height + extraHeight;
    // An image too tall for the room needs a vertical bar, which takes width, and the reverse
    // below.
    if (height > area.bottom - place.y - extraHeight + 1) newWidth += GetSystemMetrics(SM_CXVSCROLL) + 1;
    if (width > area.right - place.x - extraWidth + 1) newHeight += GetSystemMetrics(SM_CYHSCROLL) + 1;
    // With the area ending at 1000 and the window at 100, the width is at most 901.
    newWidth = std::min<int>(newWidth, area.right - place.x + 1);
    newHeight = std::min<int>(newHeight, area.bottom - place.y + 1);
    if (newWidth == outer.right - outer.left && newHeight == outer.bottom - outer.top) return FALSE;
    frame->SetWindowPos(nullptr, 0, 0, newWidth, newHeight,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    frame->RecalcLayout();
    return TRUE;
}
