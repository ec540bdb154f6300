// The product line's print dialog: the window system's, which shows a
// caller's template with a hook itself; the framework dialog around it.
#include "zylutil/print_dialog.h"

// Runs the system print dialog with a framework object attached to its window. DoModal stores the
// object in the print record and installs the hook; when the dialog initialises, the hook reads
// the object back, subclasses the window and calls OnInitDialog. The record's size must match
// exactly, or no dialog is shown and DoModal returns IDCANCEL.
extern "C" BOOL PrintDlgNew(PRINTDLG* record) {
    if (!record || record->lStructSize != sizeof(PRINTDLG)) return FALSE;
    return PrintDlg(record);
}

IMPLEMENT_DYNAMIC(CZylPrintDialog, CPrintDialog)

CZylPrintDialog::CZylPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CPrintDialog(printSetupOnly, flags, parent) {
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = flags;
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = m_pd.nMaxPage = 1;
    m_pd.nCopies = 1;
    m_pd.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
}

INT_PTR CZylPrintDialog::DoModal() {
    m_pd.Flags |= PD_ENABLEPRINTHOOK;
    m_pd.lpfnPrintHook = &CZylPrintDialog::HookProc;
    m_pd.lCustData = reinterpret_cast<LPARAM>(this);
    const BOOL chosen = PrintDlgNew(&m_pd);
    // The handle taken by the hook may still be attached here; letting go of it keeps the object
    // from holding a closed dialog.
    if (GetSafeHwnd()) Detach();
    return chosen ? IDOK : IDCANCEL;
}

BOOL CZylPrintDialog::OnInitDialog() { return TRUE; }

UINT_PTR CALLBACK CZylPrintDialog::HookProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* self = reinterpret_cast<CZylPrintDialog*>(reinterpret_cast<PRINTDLG*>(lParam)->lCustData);
    if (!self) return FALSE;
    self->SubclassWindow(dialog);
    self->OnInitDialog();
    return TRUE;
}
