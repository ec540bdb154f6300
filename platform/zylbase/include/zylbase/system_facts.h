#pragma once
// What the base library tells of the system: which Windows family the
// callers may assume, and values of the system registry.
#include <windows.h>

extern "C" {

// The system behaves as Windows NT did (true-colour displays, full
// window dragging handled by the window system): TRUE. Windows Me, whose
// palette and dragging needs some callers work around: FALSE.
BOOL sysIsWinNT(void);
// What sysIsWinNT answers from now on (TRUE at start): tests reach the
// paths their callers keep for the other family.
void sysSetWinNTAnswer(BOOL answer);
BOOL sysIsWinMe(void);

// Reads a text value of a key below a root (HKEY_LOCAL_MACHINE, ...) into
// the buffer (at most `size` bytes with the terminator). FALSE, and an empty
// buffer, when the key or value is missing, is no text or does not fit.
BOOL regGetValue(HKEY root, LPCSTR key, LPCSTR valueName, LPSTR buffer, DWORD size);

}  // extern "C"
