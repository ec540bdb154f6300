// The print dialog of the product line: the window system's print dialog.
#include "zylbase/printing.h"

BOOL dlgPrint(PRINTDLG* record, DWORD) {
    if (!record) return FALSE;
    record->lStructSize = sizeof(PRINTDLG);
    return PrintDlg(record);
}
