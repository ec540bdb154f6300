#pragma once
// WEM: binding libraries by name at run time.
#include <windows.h>

extern "C" {

// Loads a library of the program's folder by its Windows name (LoadLibrary
// of the platform layer: a folder in the name is not used, so nothing is
// ever loaded from elsewhere) and binds `count` of its exports. After the
// count come, for each export, its name (LPCSTR) and the address of the
// function pointer that receives it. The library's handle when it loaded
// and every export was found (give it back with FreeLibrary); otherwise
// every given pointer is cleared, a loaded library is freed again, and
// NULL. `instance` (the caller's module) is accepted for the callers' sake.
HMODULE WEM_Register(HINSTANCE instance, LPCSTR moduleName, int count, ...);

}  // extern "C"
