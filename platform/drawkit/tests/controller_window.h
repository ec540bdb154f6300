#pragma once
// A window whose messages go to a controller first, as a program's view
// hands them on.
#include <drawkit/controller.h>
#include <drawkit/viewport.h>

#include <afx/wnd.h>

namespace kittest {

class ControllerWindow : public CWnd {
public:
    CODController* controller = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        if (controller && controller->HandleMessage(message, wParam, lParam, &result)) return result;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A controller window that scrolls as a scroll view does: the thumb's
// position becomes the viewport's scroll position.
class ScrollingWindow : public ControllerWindow {
public:
    CODViewport* viewport = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if ((message == WM_HSCROLL || message == WM_VSCROLL) && LOWORD(wParam) == SB_THUMBPOSITION && viewport) {
            POINT at = viewport->GetScrollPosition();
            (message == WM_HSCROLL ? at.x : at.y) = short(HIWORD(wParam));
            viewport->SetScrollPosition(at);
            return 0;
        }
        return ControllerWindow::WindowProc(message, wParam, lParam);
    }
};

}  // namespace kittest
