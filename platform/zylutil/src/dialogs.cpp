// The product line's dialog base and its icon button.
#include "zylutil/dialogs.h"

#include "afx/module_state.h"
#include "afx/winapp.h"
#include "zylutil/property_sheets.h"

IMPLEMENT_DYNAMIC(CZylDialog, CDialog)
IMPLEMENT_DYNAMIC(CButtonST, CButton)

BEGIN_MESSAGE_MAP(CZylDialog, CDialog)
    ON_COMMAND(IDHELP, &CZylDialog::OnHelp)
END_MESSAGE_MAP()

void CZylDialog::OnHelp() { ShowHelp(1, m_nHelpContext); }

// The result is 0 for success and 1 when neither the resource module nor the application object
// has the icon, the reverse of a BOOL. The base call is qualified because this overload hides
// CButton's own SetIcon.
DWORD CButtonST::SetIcon(int iconId) {
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId));
    if (!icon && AfxGetApp()) icon = AfxGetApp()->LoadIcon(UINT(iconId));
    if (!icon) return 1;
    CButton::SetIcon(icon);
    return 0;
}

HWND CreateDialogNew(HINSTANCE resources, UINT id, HWND parent, DLGPROC procedure) {
    return ::CreateDialogParam(resources, MAKEINTRESOURCE(id), parent, procedure, 0);
}

BOOL EnableDlgItem(HWND dialog, int id, BOOL enable) {
    const HWND control = ::GetDlgItem(dialog, id);
    if (!control) return FALSE;
    ::EnableWindow(control, enable);
    // Reports that the control exists; the former state, which EnableWindow returns, is dropped.
    return TRUE;
}
