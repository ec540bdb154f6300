#pragma once
// A window whose messages go to a controller first, as a program's view
// hands them on.
#include <drawkit/controller.h>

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

}  // namespace kittest
