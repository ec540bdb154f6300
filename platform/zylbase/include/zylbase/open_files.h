#pragma once
// The base library's open dialog: the user chooses an image file to open.
#include <windows.h>

// What docOpenFiles asks of the file (its `flags`).
#define DOCOPEN_MUST_EXIST 0x2  // only a file that exists can be chosen

extern "C" {

// Runs the framework's open dialog over the image files the engine loads
// (then every file). `path` (MAX_PATH characters) holds the initial choice
// and receives the chosen file; `fileType` (in and out) names the file type
// whose remembered folder the dialog starts in when `path` names no folder
// (sysGetDlgDir), and receives the chosen file's type (sysGetFileType, 0
// for none); the chosen file's folder is remembered for the type asked. `count`
// is the number of files that may be chosen: only 1 is offered. `owner` and
// `title` (null: the framework's) shape the window; `reserved` is 0. 1 when a
// file was chosen, 0 on Cancel (the path kept), -1 for bad arguments.
int docOpenFiles(LPSTR path, WORD* fileType, int count, DWORD flags, HWND owner, LPCSTR title, DWORD reserved);

}  // extern "C"
