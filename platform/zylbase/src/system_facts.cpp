/*
 * Answers questions about the system from a stored flag and fixed values, and reads text values
 * from the registry.
 */
#include "zylbase/system_facts.h"

namespace {
BOOL g_winNT = TRUE;
}

BOOL sysIsWinNT(void) { return g_winNT; }

void sysSetWinNTAnswer(BOOL answer) { g_winNT = answer ? TRUE : FALSE; }

BOOL sysIsWinMe(void) { return FALSE; }

BOOL regGetValue(HKEY root, LPCSTR key, LPCSTR valueName, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return FALSE;
    buffer[0] = '\0';
    HKEY opened = nullptr;
    if (RegOpenKeyEx(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0, length = size;
    const LONG result = RegQueryValueEx(opened, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length);
    RegCloseKey(opened);
    // Only a REG_SZ value that arrives with its terminating zero is accepted; otherwise the buffer
    // is left as an empty string.
    if (result == ERROR_SUCCESS && type == REG_SZ && length > 0 && buffer[length - 1] == '\0') return TRUE;
    buffer[0] = '\0';
    return FALSE;
}
