#pragma once
// The base library's macro commands that change the host's commands, and
// its lookup of the host's named menu commands.
#include <windows.h>

// What macModify changes.
#define MACMODIFY_LABEL 0x1  // the command's label (menus, button labels, tool tips)
#define MACMODIFY_IMAGE 0x2  // the image of the command's bar buttons

extern "C" {

// Changes the host command `id`: with MACMODIFY_LABEL its label becomes
// `text` (null or empty: its module's label again); with MACMODIFY_IMAGE
// its registered bar buttons show image `image` of bitmap `bitmap` and
// send `newID`. The reserved words are 0. TRUE when anything changed.
BOOL macModify(UINT id, UINT newID, UINT what, LPCSTR text, UINT bitmap, UINT image, DWORD reserved1,
               DWORD reserved2, DWORD reserved3, DWORD reserved4);
// The command the host offers under a menu id and a name ("TopMost" under
// 40001); 0 when it offers none. The flags are reserved.
UINT mapiID2MenuID(UINT menuID, LPCSTR name, DWORD flags);

}  // extern "C"
