#pragma once
// The import-options dialog (10027): which of several spectra in one file
// to read.
#include <windows.h>

// The chosen number counted from 1; 1 when the user chooses nothing else.
WORD vurAskImportOptions(WORD count);
