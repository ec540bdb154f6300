#pragma once
// The product line's print dialog: the window system's print dialog, or a
// caller's dialog template with a hook.
#include <windows.h>

extern "C" {

// With PD_ENABLEPRINTTEMPLATE the template `lpPrintTemplateName` of
// `hInstance` is shown (its OK and Cancel end it; a static
// ORV_IDC_PRINT_PRINTER shows the printer's name). With PD_ENABLEPRINTHOOK
// the hook sees every message of the dialog first (WM_INITDIALOG with the
// record as lParam); a nonzero answer means it handled the message (for
// OK: the dialog stays open). After OK the record is completed as the
// window system's dialog does (device names and mode, PD_RETURNDC a device
// context). Without a template the window system's dialog runs. TRUE for
// OK, FALSE when cancelled or for a record of the wrong size.
BOOL PrintDlgNew(PRINTDLG* record);

}  // extern "C"
