#pragma once
// Splitting paths into folder, name and extension; absolute paths and
// folder names ending in a separator.
#include <windows.h>

extern "C" {

// The folder (with its last separator), the name without extension and
// the extension (with its dot) of a path; "/" and "\" both separate. Each
// part is cut to its buffer; a null buffer skips that part. FALSE without
// a path.
BOOL sysSplitPathEx(LPCSTR path, LPSTR folder, DWORD folderSize, LPSTR name, DWORD nameSize, LPSTR extension,
                    DWORD extensionSize);

// Makes a path absolute: a relative path is taken from the application's
// folder (the program's), "." and ".." are resolved and "\\" is read as
// "/". The path and the buffer may be the same. Its length; 0 and an empty
// buffer when it does not fit in `size` (with the terminator) or there is
// no path.
DWORD sysCvtToAbsPath(LPCSTR path, LPSTR buffer, DWORD size);
// Ends a non-empty folder name with "/" unless it ends with a separator
// already. FALSE (unchanged) when the separator does not fit in `size`.
BOOL sysAppendBackslash(LPSTR path, DWORD size);

}  // extern "C"
