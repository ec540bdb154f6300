#pragma once
// The product line's dialog base and its icon button.
#include "afx/controls.h"
#include "afx/dialog.h"

// A modal or modeless dialog of a template whose Help button (IDHELP)
// shows the dialog's help context.
class CZylDialog : public CDialog {
    DECLARE_DYNAMIC(CZylDialog)
public:
    CZylDialog() = default;
    explicit CZylDialog(UINT templateId, CWnd* parent = nullptr, UINT helpContext = 0)
        : CDialog(templateId, parent), m_nHelpContext(helpContext) {}

    UINT m_nHelpContext = 0;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// A push button that shows an icon (bound to a dialog's button with
// DDX_Control or SubclassDlgItem).
class CButtonST : public CButton {
    DECLARE_DYNAMIC(CButtonST)
public:
    // Shows icon `iconId` of the current resource module (AfxGetResourceHandle,
    // then the program's). 0 when shown; 1 when the icon is missing (the
    // button keeps its look).
    DWORD SetIcon(int iconId);
    using CButton::SetIcon;
};

// A modeless dialog of template `id` from the module `resources`, owned by
// `parent`, with its dialog procedure; null when it could not be made.
HWND CreateDialogNew(HINSTANCE resources, UINT id, HWND parent, DLGPROC procedure);
// Enables or disables control `id` of the dialog; FALSE without one.
BOOL EnableDlgItem(HWND dialog, int id, BOOL enable);
