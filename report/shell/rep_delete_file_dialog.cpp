/*
 * Turns the common open dialog into one for choosing a file to delete by changing its title and OK
 * button; it deletes nothing itself.
 */
#include "rep_delete_file_dialog.h"

#include "report_module.h"

IMPLEMENT_DYNAMIC(CRepDeleteFileDialog, CZylFileDialog)

namespace {

// Hide read-only, file must exist, explorer style, sizable.
constexpr DWORD kDeleteDialogFlags = 0x881004;
constexpr UINT kStrDeleteTitle = 324, kStrDeleteButton = 326;

}  // namespace

CRepDeleteFileDialog::CRepDeleteFileDialog(LPCSTR initialName, LPCSTR filter)
    : CZylFileDialog(TRUE, nullptr, initialName, kDeleteDialogFlags, filter) {}

BOOL CRepDeleteFileDialog::OnInitDialog() {
    CZylFileDialog::OnInitDialog();
    // In an explorer-style dialog m_hWnd is a child window; title and buttons belong to its
    // parent.
    const HWND chooser = ::GetParent(m_hWnd);
    ::SetWindowText(chooser, repLoadString(kStrDeleteTitle));
    ::SetDlgItemText(chooser, IDOK, repLoadString(kStrDeleteButton));
    return TRUE;
}
