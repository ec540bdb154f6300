// The windows that messages are shown over.
#include "zylutil/windows.h"

#include "afx/mdi.h"
#include "afx/winapp.h"

#include <string>

// Gives the active MDI child, or the main window when there is no child or the main window is no
// MDI frame. Null means there is no main window yet.
HWND utlGetActiveFrameChild(void) {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd) return nullptr;
    if (main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        HWND client = static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient;
        if (client)
            if (auto active = reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0))) return active;
    }
    return main->m_hWnd;
}

BOOL dlgCenter(HWND dialog, HWND over, DWORD) {
    CWnd* window = CWnd::FromHandle(dialog);
    if (!window || !::IsWindow(dialog)) return FALSE;
    window->CenterWindow(over ? CWnd::FromHandle(over) : nullptr);
    return TRUE;
}

INT_PTR DialogBoxNew(HINSTANCE instance, UINT templateId, HWND parent, DLGPROC proc, LPARAM param) {
    // Without a parent the dialog would have no owner, and the main window would stay usable
    // behind a modal dialog.
    if (!parent) parent = utlGetActiveFrameChild();
    return ::DialogBoxParam(instance, MAKEINTRESOURCE(templateId), parent, proc, param);
}

// The state is kept in the caption alone: "Details <<" set to collapsed becomes "Details >>".
BOOL utlSetExpandButton(HWND dialog, int id, BOOL collapsed) {
    HWND button = ::GetDlgItem(dialog, id);
    if (!button) return FALSE;
    char text[256] = "";
    ::GetWindowText(button, text, sizeof text);
    std::string caption = text;
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    // Old arrows go first, so repeated calls do not pile them up; the spaces around them are
    // trimmed before and after.
    if (caption.ends_with(">>") || caption.ends_with("<<")) caption.resize(caption.size() - 2);
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    caption += collapsed ? " >>" : " <<";
    ::SetWindowText(button, caption.c_str());
    return TRUE;
}
