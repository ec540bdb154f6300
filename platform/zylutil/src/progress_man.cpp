// The progress window.
#include "zylutil/progress_man.h"

#include <win/animate.h>

#include <afx/module_state.h>

// Shows a modeless progress dialog while the caller works on the same thread. The window keeps a
// pointer to this object, through which its procedure records a cancel request; the caller must
// poll CheckCancel, which also keeps the window responsive. The setters do nothing while no window
// is open, and the destructor closes one that is.
CZylProgressMan::CZylProgressMan(UINT templateId, HWND parent) : m_templateId(templateId), m_parent(parent) {}

CZylProgressMan::~CZylProgressMan() { EndProgressDialog(); }

INT_PTR CALLBACK CZylProgressMan::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(hwnd, DWLP_USER, lParam);
        return TRUE;
    }
    auto* self = reinterpret_cast<CZylProgressMan*>(GetWindowLongPtr(hwnd, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no object stored yet.
    if (!self) return FALSE;
    if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE) {
        // Cancelling only raises the flag; the window stays until EndProgressDialog.
        self->m_cancelled = true;
        return TRUE;
    }
    return FALSE;
}

BOOL CZylProgressMan::BeginProgressDialog() {
    if (m_hWnd) return TRUE;
    m_cancelled = false;
    m_hWnd = CreateDialogParam(AfxGetResourceHandle(), MAKEINTRESOURCE(m_templateId), m_parent, dialogProc,
                               reinterpret_cast<LPARAM>(this));
    if (!m_hWnd) return FALSE;
    ShowWindow(m_hWnd, SW_SHOW);
    // Paints at once, as the caller's work may hold up the message loop.
    UpdateWindow(m_hWnd);
    return TRUE;
}

void CZylProgressMan::EndProgressDialog() {
    if (m_hWnd) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

void CZylProgressMan::SetCaption(LPCSTR text) {
    if (m_hWnd) SetWindowText(m_hWnd, text);
}

void CZylProgressMan::SetText(UINT controlId, LPCSTR text) {
    if (m_hWnd) SetDlgItemText(m_hWnd, int(controlId), text);
}

void CZylProgressMan::SetRange(UINT controlId, int low, int high) {
    if (m_hWnd) SendDlgItemMessage(m_hWnd, int(controlId), PBM_SETRANGE32, WPARAM(low), LPARAM(high));
}

void CZylProgressMan::SetPos(UINT controlId, int position) {
    if (m_hWnd) SendDlgItemMessage(m_hWnd, int(controlId), PBM_SETPOS, WPARAM(position), 0);
}

BOOL CZylProgressMan::SetAnimationCtrl(UINT controlId, UINT aviResource) {
    if (!m_hWnd) return FALSE;
    HWND animation = GetDlgItem(m_hWnd, int(controlId));
    if (!animation) return FALSE;
    if (!SendMessage(animation, ACM_OPEN, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCE(aviResource))))
        return FALSE;
    // Plays from frame 0 to the last (0xFFFF) and repeats without end (-1).
    return SendMessage(animation, ACM_PLAY, WPARAM(-1), MAKELPARAM(0, 0xFFFF)) != 0;
}

BOOL CZylProgressMan::CheckCancel() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message was taken off the queue here, so it is posted again for the outer
            // message loop to end on.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // IsDialogMessage handles dialog keys such as Tab and Escape; what it declines, including
        // messages for other windows, is dispatched normally.
        if (!m_hWnd || !IsDialogMessage(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return m_cancelled;
}
