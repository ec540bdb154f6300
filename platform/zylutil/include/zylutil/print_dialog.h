#pragma once
// The product line's print dialog: the window system's print dialog, with
// a caller's dialog template and hook when the record asks for them.
#include <windows.h>

#include "afx/commdlg.h"

extern "C" {

// The window system's print dialog for the record (PrintDlg): with
// PD_ENABLEPRINTTEMPLATE the template `lpPrintTemplateName` of `hInstance`
// is shown, whose standard controls (ORV_IDC_PRINT_*) work as in the
// built-in dialog; with PD_ENABLEPRINTHOOK the hook sees every message of
// the dialog first. TRUE for OK, FALSE when cancelled or for a record of
// the wrong size.
BOOL PrintDlgNew(PRINTDLG* record);

}  // extern "C"

// The framework's print dialog that keeps the window system's record
// (m_pd): DoModal runs PrintDlgNew on it, and the object is attached to the
// dialog's window while it shows, so that a derived class's message map
// and OnInitDialog see it. The caller frees m_pd's device names and mode
// and deletes its device context.
class CZylPrintDialog : public CPrintDialog {
    DECLARE_DYNAMIC(CZylPrintDialog)
public:
    explicit CZylPrintDialog(BOOL printSetupOnly, DWORD flags = 0, CWnd* parent = nullptr);
    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;
    // When the dialog's controls are filled in; TRUE.
    virtual BOOL OnInitDialog();

    PRINTDLG m_pd{};

private:
    static UINT_PTR CALLBACK HookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
