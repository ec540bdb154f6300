// The print dialog of a spectrum: template 10030 of the module, whose
// radio buttons 1801 to 1803 choose the information mode 0 to 2.
#include "print_dialog.h"

#include <afx/mdi.h>
#include <afx/winapp.h>

#include "helpers.h"
#include "module.h"
#include "zylbase/printing.h"
#include "zylutil/help.h"
#include "zylutil/print_dialog.h"
#include "zylutil/profile.h"
#include "zylutil/windows.h"

namespace spectra_print {

namespace {

// The ids must stay consecutive, as the stored mode is the id less 1801.
constexpr int kFirstModeButton = 1801, kLastModeButton = 1803;
constexpr int kHelpButton = 9, kDialogHelpButton = 1038;
constexpr DWORD kHelpContext = 31067;

// The print-to-file choice, from one dialog to the next.
bool g_printToFile = false;

// The same key that informationMode() reads. vurPrintSlot reads it after the dialog, so a choice
// made here already applies to that print.
std::string modeKey() { return vurString(2002); }

// FALSE leaves a message to the standard print dialog, TRUE ends its handling here.
UINT_PTR CALLBACK hook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        dlgCenter(dialog, GetParent(dialog), 0);
        const int mode = appGetProfileInt("Spectra", modeKey().c_str(), 1, 0);
        // A stored value out of range, such as 7, selects mode 1, button 1802, as the print job
        // does.
        CheckRadioButton(dialog, kFirstModeButton, kLastModeButton, kFirstModeButton + (mode >= 0 && mode <= 2 ? mode : 1));
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        for (int id = kFirstModeButton; id <= kLastModeButton; ++id)
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
                appWriteProfileInt("Spectra", modeKey().c_str(), id - kFirstModeButton, 0);
        // The mode is stored, but OK still has to reach the dialog, which closes itself and makes
        // the device context.
        return FALSE;
    case kHelpButton:
    case kDialogHelpButton: utlShowHelp(0x0001, kHelpContext, nullptr, 0); return TRUE;
    default: return FALSE;
    }
}

// Prefers the active child window, then the main window; null when there is neither.
HWND owner() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    if (child) return child->m_hWnd;
    return AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
}

}  // namespace

HDC runPrintDialog() {
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    // Starts the dialog on the application's current printer. A failure here returns null, just as
    // a cancel does.
    if (!appGetPrinterDeviceDefaults(&record)) return nullptr;
    record.nCopies = 1;
    // The copy count is reset in the DEVMODE as well, because the dialog takes it from there when
    // one is given.
    if (auto* mode = static_cast<DEVMODE*>(GlobalLock(record.hDevMode))) {
        mode->dmCopies = 1;
        GlobalUnlock(record.hDevMode);
    }
    spectra::ResourceScope resources;
    record.hwndOwner = owner();
    record.hInstance = spectra::resources();
    record.lpPrintTemplateName = MAKEINTRESOURCE(10030);
    record.lpfnPrintHook = &hook;
    record.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_SHOWHELP | PD_ENABLEPRINTTEMPLATE |
                   PD_ENABLEPRINTHOOK | PD_USEDEVMODECOPIES | (g_printToFile ? PD_PRINTTOFILE : 0);
    HDC dc = nullptr;
    if (PrintDlgNew(&record)) {
        // Read back only after OK, so a cancelled dialog leaves the earlier choice.
        g_printToFile = (record.Flags & PD_PRINTTOFILE) != 0;
        appSelectPrinter(record.hDevNames, record.hDevMode, 0);
        appNotifyPrinterChanged(0);
        dc = record.hDC;
    }
    // The handles are freed after OK and cancel alike, and are taken from the record because the
    // dialog may have replaced them.
    if (record.hDevNames) GlobalFree(record.hDevNames);
    if (record.hDevMode) GlobalFree(record.hDevMode);
    return dc;
}

}  // namespace spectra_print
