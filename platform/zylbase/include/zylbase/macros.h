#pragma once
// Calls into the macro language.
#include <windows.h>

extern "C" {

// Calls the macro function `function` with one double argument; its result
// goes to `result`. The low word of the answer is 0 on success. There is no
// macro language yet: every call fails (answer 1) and leaves `result`.
DWORD QRNMessage(LPCSTR function, double argument, double* result);

}  // extern "C"
