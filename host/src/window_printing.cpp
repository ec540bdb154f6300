#include "window_printing.h"

#include "afx/view.h"

namespace host {

bool activeWindowPrintsItself(CMDIFrameWnd* mainFrame) {
    CMDIChildWnd* child = mainFrame ? mainFrame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    // Asked of the view and its document only: the application's own
    // routing must not count as the window printing itself.
    AFX_CMDHANDLERINFO handler{};
    return view && view->OnCmdMsg(kWindowPrint, CN_COMMAND, nullptr, &handler);
}

void printActiveWindow(CMDIFrameWnd* mainFrame) {
    if (mainFrame) mainFrame->SendMessage(WM_COMMAND, kWindowPrint, 0);
}

}  // namespace host
