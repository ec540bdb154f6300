#pragma once
// Recent-file lists of modules: a fixed number of menu commands from a
// first id, each standing for one of the files last opened, kept in a
// profile section of the user profile ("File1", "File2", ...).
#include <windows.h>

#define FIL_MAX_ENTRIES 16
#define FIL_SECTION_SIZE 64

// A module's recent list; the module owns the record and the array of
// paths that filInit binds to it (one MAX_PATH entry per command).
struct tagRECENTFILELIST {
    UINT nFirstID;
    UINT nCount;
    char (*pEntries)[MAX_PATH];
    char szSection[FIL_SECTION_SIZE];
    BOOL bReady;
};

extern "C" {

// Binds the list to `count` commands from `firstID` and to the array, and
// reads its entries from the profile section; entries past `kept` are
// left empty. The reserved words are 0. FALSE without list, array or
// section, with a count outside 1 to FIL_MAX_ENTRIES or an overlong
// section name.
BOOL filInit(tagRECENTFILELIST* list, UINT firstID, UINT count, char (*entries)[MAX_PATH], LPCSTR section,
             DWORD reserved1, DWORD reserved2, UINT kept, DWORD reserved3);
// Ends the list, writing its entries to the profile when `save` is set.
void filExit(tagRECENTFILELIST* list, BOOL save);
// Puts an opened file at the top of the list (moving it up when it is
// there already; the last entry drops out when the list is full) and
// writes the list. `reserved` is 0. FALSE without a path or an overlong
// one, or for a list that is not ready.
BOOL filAddToRecentFileList(tagRECENTFILELIST* list, LPCSTR path, DWORD reserved);
// For a command of the list: with `queryOnly`, 1 when its entry names a
// file, else 0. Otherwise opens that file through the application
// (OpenDocumentFile): 1 when it opened; an entry whose file is gone is
// taken off the list and gives 0.
int filLoadFromFileMenu(tagRECENTFILELIST* list, UINT id, BOOL queryOnly);
// Writes the text of a command of the list: the menu label "&n name" (the
// file's name), or with `description` the full path. The label is cut to
// the buffer. FALSE for an empty entry or a command outside the list.
BOOL filFormatIDF(tagRECENTFILELIST* list, UINT id, BOOL description, LPSTR buffer, UINT size);
// The menu label of a command of the list, as the host's dynamic menus
// ask for it; `flags` is not used.
BOOL filGetLabelProc(tagRECENTFILELIST* list, UINT id, LPSTR buffer, UINT size, DWORD flags);

} // extern "C"
