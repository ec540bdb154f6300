#pragma once
// Splitting paths into folder, name and extension.
#include <windows.h>

extern "C" {

// The folder (with its last separator), the name without extension and
// the extension (with its dot) of a path; "/" and "\" both separate. Each
// part is cut to its buffer; a null buffer skips that part. FALSE without
// a path.
BOOL sysSplitPathEx(LPCSTR path, LPSTR folder, DWORD folderSize, LPSTR name, DWORD nameSize, LPSTR extension,
                    DWORD extensionSize);

}  // extern "C"
