/*
 * Shows a text in a dialog and, when it is editable, takes the edit control's content back on OK.
 * Callers read Text() after DoModal.
 */
#include "long_text_dialog.h"

#include <utility>

#include "texts.h"

IMPLEMENT_DYNAMIC(CArcDlgEditText, CDialog)

CArcDlgEditText::CArcDlgEditText(CWnd* parent, std::string caption, std::string text, bool editable)
    : CDialog(kTemplateId, parent), caption_(std::move(caption)), text_(std::move(text)), editable_(editable) {}

BOOL CArcDlgEditText::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(caption_.c_str());
    const HWND text = ::GetDlgItem(m_hWnd, kTextId);
    ::SetWindowText(text, text_.c_str());
    ::SendMessage(text, EM_SETREADONLY, !editable_, 0);
    // Read-only, the dialog only closes: its Cancel button is not offered.
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), editable_ ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CArcDlgEditText::OnOK() {
    if (editable_) {
        const HWND text = ::GetDlgItem(m_hWnd, kTextId);
        // GetWindowText also writes a terminating null, so a text of 5 characters needs a buffer
        // of 6; the resize below drops the extra one.
        const int length = ::GetWindowTextLength(text);
        std::string entered(static_cast<size_t>(length) + 1, '\0');
        ::GetWindowText(text, entered.data(), length + 1);
        entered.resize(static_cast<size_t>(length));
        text_ = std::move(entered);
    }
    CDialog::OnOK();
}

void arcShowLongText(HWND owner, const std::string& caption, const std::string& text) {
    // Declared before the dialog and so destroyed after it: the scope covers its whole run.
    arc::ResourceScope resources;
    CArcDlgEditText dialog(CWnd::FromHandle(owner), caption, text, false);
    dialog.DoModal();
}
