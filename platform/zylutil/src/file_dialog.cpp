/*
 * Hooks a framework file dialog through HookProc. The constructor stores the object in lCustData;
 * at WM_INITDIALOG the hook reads it back, subclasses the child window, passes the child's parent
 * to OnAttached and then returns OnInitDialog's answer. The help button is turned into a command.
 */
#include "zylutil/file_dialog.h"

IMPLEMENT_DYNAMIC(CZylFileDialog, CFileDialog)

namespace {

// The help command of the framework's windows.
constexpr UINT kHelpCommand = 0xE146;

}  // namespace

CZylFileDialog::CZylFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                               CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter, parent) {
    m_dwFlags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &CZylFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

BOOL CZylFileDialog::OnInitDialog() { return TRUE; }

void CZylFileDialog::OnAttached(HWND) {}

UINT_PTR CALLBACK CZylFileDialog::HookProc(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CZylFileDialog*>(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData);
        if (!self) return FALSE;
        self->SubclassWindow(child);
        // An Explorer-style hook receives a child dialog; the visible chooser with its buttons is
        // the parent.
        self->OnAttached(::GetParent(child));
        return self->OnInitDialog();
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(CDN_HELP)) {
        ::SendMessage(child, WM_COMMAND, kHelpCommand, 0);
        return TRUE;
    }
    return FALSE;
}
