#pragma once
// Libraries, paths and files.
#include <windows.h>

extern "C" {

// Loads a library of the program's folder by its Windows name (see
// LoadLibrary of the platform layer; a folder in the name is not used);
// APPLIB_SILENT loads it silently, else a library that does not load is
// reported in a stop box. NULL when it does not load.
#define APPLIB_SILENT 0x8000
HMODULE appLoadLibrary(LPCSTR name, DWORD flags, DWORD reserved1, DWORD reserved2);

// Converts a path to its long, absolute form: relative paths are taken
// from the current folder, "." and ".." resolved, "\" read as "/". The
// path and the buffer may be the same. Its length; 0 and an empty buffer
// when it does not fit in `size` (with the terminator) or there is no path.
DWORD sysCvtToLongFileName(LPCSTR path, LPSTR buffer, DWORD size);

// TRUE when the file exists (flags 1: and is a plain file, not a folder).
BOOL sysExistsFile(LPCSTR path, DWORD flags);

}  // extern "C"
