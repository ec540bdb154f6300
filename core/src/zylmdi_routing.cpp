// The document window base between the framework, the base library and
// the host: its messages, commands, menus and status texts.
#include <afx/document.h>
#include <afx/menu.h>
#include <hosa/routing.h>
#include <zylbase/documents.h>

#include "documents_internal.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

// Puts the base library and the host between a document window and the framework. Messages enter
// through WindowProc and go to baseDocWindowProc; CallBaseWindowProc leads straight to the
// framework's handling without passing through WindowProc again. Commands, menu events and status
// texts are offered to the host's functions around the inherited handlers.
LRESULT CZylMDI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return baseDocWindowProc(this, message, wParam, lParam);
}

LRESULT CZylMDI::CallBaseWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

BOOL CZylMDI::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A named object lives until the inherited handler has returned; a temporary would be gone
    // before it started.
    CHOSAOnCommand hostCommand(m_hWnd, wParam, lParam);
    return CMDIChildWnd::OnCommand(wParam, lParam);
}

BOOL CZylMDI::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CZylMDI* previous = m_pCmdMDI;
    // Copied now, because m_hWnd cannot be read once the command has deleted the object.
    HWND window = m_hWnd;
    bool wasWindow = ::IsWindow(window) != FALSE;
    m_pCmdMDI = this;
    BOOL handled = HOSADisableShortCuts(this, nID, nCode, pExtra, pHandlerInfo)
                       ? TRUE
                       : CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // Commands can nest, so the outer window is put back rather than null.
    m_pCmdMDI = previous;
    // The command may have closed this window: then the object is gone and
    // nothing may go on naming it.
    if (wasWindow && windowGone(window, this)) {
        // In a nested command of the same window, `previous` was this very object.
        if (m_pCmdMDI == this) m_pCmdMDI = nullptr;
        if (static_cast<void*>(AfxGetRoutingFrame()) == static_cast<void*>(this)) AfxSetRoutingFrame(nullptr);
    }
    return handled;
}

void CZylMDI::GetMessageString(UINT id, CString& message) const {
    message.Empty();
    // The host's text wins; the framework's is fetched only when the host has none.
    if (HOSAGetMessageString(id, &message, const_cast<CZylMDI*>(this))) return;
    CString framework;
    CMDIChildWnd::GetMessageString(id, framework);
    message += framework;
}

void CZylMDI::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    CMDIChildWnd::OnInitMenuPopup(popup, index, sysMenu);
    HOSAInitMenuPopup(popup ? popup->m_hMenu : nullptr, this);
}

void CZylMDI::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
    HOSAOnMenuSelect(itemId, flags, menu);
    CMDIChildWnd::OnMenuSelect(itemId, flags, menu);
}

HMENU CZylMDI::GetMDIMenu() {
    CDocument* doc = GetActiveDocument();
    HMENU menu = doc ? doc->GetDefaultMenu() : nullptr;
    return menu ? menu : m_hMenuShared;
}
