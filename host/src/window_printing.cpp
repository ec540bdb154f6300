#include "window_printing.h"

#include "afx/view.h"
#include "hosa/commands.h"

namespace host {

bool activeWindowPrintsItself(CMDIFrameWnd* mainFrame) {
    CMDIChildWnd* child = mainFrame ? mainFrame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    // Asked of the view and its document only: the application's own
    // routing must not count as the window printing itself.
    AFX_CMDHANDLERINFO handler{};
    return view && view->OnCmdMsg(kWindowPrint, CN_COMMAND, nullptr, &handler);
}

bool offersWindowPrinting(UINT id) {
    // Archive windows are the windows that print themselves; their module
    // registers the command that opens image databases.
    constexpr UINT kOpenImageDatabase = 3461;
    tagHOSAFUNC row{};
    return (id == kWindowPrint || id == kWindowQuickPrint) && HOSAGetFuncInfo(kOpenImageDatabase, &row);
}

void printActiveWindow(CMDIFrameWnd* mainFrame) {
    if (mainFrame) mainFrame->SendMessage(WM_COMMAND, kWindowPrint, 0);
}

}  // namespace host
