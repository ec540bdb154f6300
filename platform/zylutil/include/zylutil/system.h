#pragma once
// Libraries, paths and files.
#include <windows.h>

extern "C" {

// Loads a library of the program's folder by its Windows name (see
// LoadLibrary of the platform layer); flags 0x8000 loads it silently (no
// message when it is missing). NULL when it does not load.
HMODULE appLoadLibrary(LPCSTR name, DWORD flags, DWORD reserved1, DWORD reserved2);

// Converts a path to its long, absolute form: relative paths are taken
// from the current folder, "." and ".." resolved, "\" read as "/". The
// result is cut to `size`; its length, 0 when it does not fit.
DWORD sysCvtToLongFileName(LPCSTR path, LPSTR buffer, DWORD size);

// TRUE when the file exists (flags 1: and is a plain file, not a folder).
BOOL sysExistsFile(LPCSTR path, DWORD flags);

}  // extern "C"
