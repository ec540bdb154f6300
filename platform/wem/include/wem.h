#pragma once
// WEM: small routines of the product line.
#include <windows.h>
#include "wem_modules.h"
#include "wem_paths.h"

extern "C" {

// TRUE when `text` occurs in `within` (UTF-8 texts); flags 0 compares
// without regard to case, in every script (1: with regard to case). An
// empty or null text is contained in every text; a null `within` is empty.
BOOL WEM_IsStringContained(LPCSTR text, LPCSTR within, DWORD flags);

}  // extern "C"
