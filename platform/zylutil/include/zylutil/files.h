#pragma once
// Folders and files: making a folder, deleting a file, what a file's
// status holds and how much room a disk has left.
#include <windows.h>

// A file's status as sysFileStatus reads it.
struct tagSYSFILESTATUS {
    ULONGLONG ullSize;   // bytes
    DWORD dwAttributes;  // FILE_ATTRIBUTE_* of the window system
};

extern "C" {

// Makes the folder; its parent must exist. A trailing separator is
// allowed. TRUE when the folder exists afterwards (also when it was there
// before), FALSE when it cannot be made or a file has its name.
BOOL sysMakeDir(LPCSTR path);
// TRUE when a folder of that path exists (a trailing separator is allowed).
BOOL sysExistsDir(LPCSTR path);
// Deletes a file, never a folder. TRUE when it was deleted.
BOOL sysDeleteFileEx(LPCSTR path);
// Reads the status of a file or folder into `status`. FALSE (status
// untouched) when there is none or it cannot be read.
BOOL sysFileStatus(LPCSTR path, tagSYSFILESTATUS* status);
// The bytes the user may still write on the disk that holds the path (a
// folder or a file); 0 when the path does not lead to a disk.
ULONGLONG sysGetDiskFreeSpace(LPCSTR path);

}  // extern "C"
