#pragma once
// WEM: small routines of the product line.
#include <windows.h>

extern "C" {

// TRUE when `text` occurs in `within`; flags 0 compares without regard to
// case (1: with regard to case). An empty text is contained in every text.
BOOL WEM_IsStringContained(LPCSTR text, LPCSTR within, DWORD flags);

}  // extern "C"
