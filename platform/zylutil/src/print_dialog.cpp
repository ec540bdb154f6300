// The product line's print dialog: a caller's template with a hook, then
// the printer chosen as the window system's dialog chooses it.
#include "zylutil/print_dialog.h"

namespace {

INT_PTR CALLBACK templateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtr(dialog, DWLP_USER, lParam);
    auto* record = reinterpret_cast<PRINTDLG*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (record && (record->Flags & PD_ENABLEPRINTHOOK) && record->lpfnPrintHook &&
        record->lpfnPrintHook(dialog, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, ORV_IDC_PRINT_PRINTER, ORV_PRINTER_NAME);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

extern "C" BOOL PrintDlgNew(PRINTDLG* record) {
    if (!record || record->lStructSize != sizeof(PRINTDLG)) return FALSE;
    if (!(record->Flags & PD_ENABLEPRINTTEMPLATE) || !record->lpPrintTemplateName) return PrintDlg(record);
    if (DialogBoxParam(record->hInstance, record->lpPrintTemplateName, record->hwndOwner, templateProc,
                       reinterpret_cast<LPARAM>(record)) != IDOK)
        return FALSE;
    const DWORD asked = record->Flags;
    record->Flags |= PD_RETURNDEFAULT;
    const BOOL chosen = PrintDlg(record);
    record->Flags = asked;
    return chosen;
}
