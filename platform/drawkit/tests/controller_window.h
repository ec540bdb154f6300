#pragma once
// A window whose messages and commands go to a controller first, as a
// program's view hands them on.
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
    // Commands go to the controller first, as a view routes them.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        if (controller && controller->OnCmdMsg(id, code, extra, info)) return TRUE;
        return CWnd::OnCmdMsg(id, code, extra, info);
    }
};

}  // namespace kittest
