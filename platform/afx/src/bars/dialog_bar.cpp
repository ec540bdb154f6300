// Dialog bars: a bar whose items are the controls of a dialog template,
// updated and serving commands like the buttons of a tool bar.
#include "afx/bars.h"
#include "afx/module_state.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

INT_PTR CALLBACK dialogBarProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

BOOL CDialogBar::Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id) {
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC found = ::FindResource(instance, templateName, RT_DIALOG);
    const void* bytes = found ? ::LockResource(::LoadResource(instance, found)) : nullptr;
    return bytes && CreateIndirect(parent, bytes, style, id);
}

CDialogBar::CDialogBar() { m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0; }

BOOL CDialogBar::CreateIndirect(CWnd* parent, const void* templateBytes, UINT style, UINT id) {
    m_dwStyle = style & CBRS_ALL;
    HWND hwnd = ::CreateDialogIndirectParam(AfxGetResourceHandle(), templateBytes, parent ? parent->m_hWnd : nullptr,
                                            dialogBarProc, 0);
    if (!hwnd) return FALSE;
    if (!SubclassWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    SetDlgCtrlID(int(id));
    CRect r;
    GetClientRect(&r);
    m_sizeDefault = r.Size();
    CSize size = CalcFixedLayout(FALSE, IsHorz());
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Shown whatever the template says; the frame's layout hides it when asked.
    ShowWindow(SW_SHOWNA);
    JoinDockSite(parent);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    CRect inside;
    CalcInsideRect(inside, horz);
    CSize size = m_sizeDefault - inside.Size();
    if (stretch) (horz ? size.cx : size.cy) = 32767;
    return size;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    UpdateDialogControls(target, disableIfNoHandler);
}
