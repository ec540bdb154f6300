#pragma once
// Macro programs by name.
#include <windows.h>

extern "C" {

// The full path of the macro program `name` (leading blanks ignored; ".qrn"
// added when the name has no extension), a file of the folder "Macros" of
// the configuration folder, into `path` (`size` bytes). 0 when the program
// exists; -1 when it does not or the name is empty, holds a folder or does
// not fit.
int modGetFullPath(LPCSTR name, LPSTR path, int size);

} // extern "C"
