#pragma once
// The print dialog of a spectrum: the printer and the information mode
// (the graph alone, with the information block, with the record pages).
#include <windows.h>

namespace spectra_print {

// Shows the dialog; after OK the chosen printer is the application's and
// the information mode is stored. The printer's device context (the
// caller deletes it), null when cancelled.
HDC runPrintDialog();

}  // namespace spectra_print
