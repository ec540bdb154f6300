// The progress window.
#include "zylutil/progress_man.h"

#include <cstring>

namespace zylutil_progress_man {

INT_PTR CALLBACK progressDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace zylutil_progress_man

CZylProgressMan::CZylProgressMan(UINT templateId, HWND parent, HINSTANCE resources)
    : m_template(templateId), m_parent(parent), m_resources(resources) {}

CZylProgressMan::~CZylProgressMan() {
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
}

void CZylProgressMan::SetText(UINT controlId, LPCSTR text) {
    m_textId = controlId;
    std::strncpy(m_text, text != nullptr ? text : "", sizeof m_text - 1);
    if (m_window != nullptr) SetDlgItemText(m_window, int(controlId), m_text);
}

void CZylProgressMan::SetAnimationCtrl(UINT controlId, UINT clipId) {
    m_animationId = controlId;
    m_clipId = clipId;
}

BOOL CZylProgressMan::BeginProgressDialog() {
    if (m_window != nullptr) return TRUE;
    m_window = CreateDialogParam(m_resources, MAKEINTRESOURCE(m_template), m_parent,
                                 zylutil_progress_man::progressDialogProc, 0);
    if (m_window == nullptr) return FALSE;
    if (m_textId != 0) SetDlgItemText(m_window, int(m_textId), m_text);
    if (m_animationId != 0) {
        HWND animation = GetDlgItem(m_window, int(m_animationId));
        SendMessage(animation, ACM_OPEN, WPARAM(m_resources), LPARAM(MAKEINTRESOURCE(m_clipId)));
        SendMessage(animation, ACM_PLAY, WPARAM(-1), MAKELPARAM(0, 0xFFFF));
    }
    ShowWindow(m_window, SW_SHOWNORMAL);
    UpdateWindow(m_window);
    return TRUE;
}
