#pragma once
// WEM: splitting paths.
#include <windows.h>

extern "C" {

// Splits a path (folders apart by '/' or '\') into its folder (with the
// last separator), its base name and its extension (with the dot; a name
// that starts with its only dot has none). Each output is a MAX_PATH
// buffer or null. FALSE for a null path or a part longer than MAX_PATH.
BOOL WEM_SplitPath(LPCSTR path, LPSTR folder, LPSTR name, LPSTR extension);

}  // extern "C"
