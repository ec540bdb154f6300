#pragma once
// The print dialog of the product line.
#include <windows.h>

extern "C" {

// Shows the print dialog for the record (the caller sets the copies);
// `flags` as the callers pass them (4) is not used. TRUE when the user
// chose to print: the record holds the chosen printer's names.
BOOL dlgPrint(PRINTDLG* record, DWORD flags);

}  // extern "C"
