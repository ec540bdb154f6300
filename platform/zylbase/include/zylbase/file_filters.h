#pragma once
// Filter strings of the file dialogs in their zero-separated form:
// "Description (*.ext)\0*.ext\0...All files (*.*)\0*.*\0\0".
#include <windows.h>

// With no list, `kind` SYSFF_IMAGE_FILES names the image files the engine
// loads (the files docIsImageFile accepts), SYSFF_IMAGE_SAVE_FILES the
// formats imgSave writes.
#define SYSFF_IMAGE_FILES 2
#define SYSFF_IMAGE_SAVE_FILES 3

extern "C" {

// The filter for a list of `count` registered file types, in the list's
// order (unknown ids are left out), or, with no list, for the files of
// `kind`: the image files first all together, then each format, or for
// saving each format written, in the same order. "All files" ends every
// filter but the one for saving. Allocated; given back with
// sysFileFilterFree. NULL when nothing matches.
LPSTR sysGetFileFilterString(const WORD* types, int count, DWORD kind);
void sysFileFilterFree(LPSTR filter);

}  // extern "C"

#include <string>

// The filter of `kind` (no list) in the "|"-separated form of the file
// dialog class: "Description (*.ext)|*.ext|...||"; empty when nothing
// matches.
std::string sysGetDialogFilter(DWORD kind);
