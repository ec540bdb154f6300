#pragma once
// Filter strings of the file dialogs in their zero-separated form:
// "Description (*.ext)\0*.ext\0...All files (*.*)\0*.*\0\0".
#include <windows.h>

// With no list, `kind` SYSFF_IMAGE_FILES names the image files the engine
// loads (the files docIsImageFile accepts).
#define SYSFF_IMAGE_FILES 2

extern "C" {

// The filter for a list of `count` registered file types, in the list's
// order (unknown ids are left out), or, with no list, for the files of
// `kind`: the image files first all together, then each format. "All
// files" ends both. Allocated; given back with sysFileFilterFree. NULL when
// nothing matches.
LPSTR sysGetFileFilterString(const WORD* types, int count, DWORD kind);
void sysFileFilterFree(LPSTR filter);

}  // extern "C"
