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
// The full path of a module's file (NULL: the program's) into the buffer.
// Its length; 0 and an empty buffer when it does not fit or there is no
// such module.
DWORD utlGetModuleFileName(HINSTANCE instance, LPSTR buffer, DWORD size);

// Converts a path to its long, absolute form: relative paths are taken
// from the current folder, "." and ".." resolved, "\" read as "/". The
// path and the buffer may be the same. Its length; 0 and an empty buffer
// when it does not fit in `size` (with the terminator) or there is no path.
DWORD sysCvtToLongFileName(LPCSTR path, LPSTR buffer, DWORD size);

// TRUE when the file exists (flags 1: and is a plain file, not a folder).
BOOL sysExistsFile(LPCSTR path, DWORD flags);
// TRUE when the path names an existing file or folder.
BOOL sysExistsPath(LPCSTR path);
// TRUE when the last part of the path is a name Windows keeps for a device
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CLOCK$), in any case and
// with any extension: such a file written elsewhere is not a plain file.
BOOL sysIsReservedFileName(LPCSTR path);

// Whether the application's windows draw with a visual theme. The window
// system draws the classic look, so FALSE unless switched on (for tests of
// what themed drawing changes).
BOOL sysIsAppThemed(void);
// The program's registry keys: 1 the user's settings,
// "HKEY_CURRENT_USER\\Software\\Orvantix\\Workbench" (its "UserName" and
// "CompanyName" name whoever the program was set up for). ERROR_SUCCESS,
// or the registry's error (ERROR_FILE_NOT_FOUND for an unknown number).
#define UTL_KEY_USER 1
LONG utlOpenRegistryKey(int which, REGSAM access, PHKEY key);
void sysSetAppThemed(BOOL themed);
// Whether visual themes are active for the dialogs: as the application's
// windows draw (sysIsAppThemed).
BOOL sysIsThemeAvailable(void);

}  // extern "C"
