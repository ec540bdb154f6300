#pragma once
// Strings of a module's string table.
#include <windows.h>

class CString;

// Loads the string `id` of `instance` into `text`; FALSE (and an empty
// text) when the module has no such string. `flags` is reserved (callers
// pass 1).
BOOL strLoadString(HINSTANCE instance, UINT id, CString* text, DWORD flags);
