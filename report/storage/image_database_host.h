#pragma once
// What report storage needs of the image database module and of the host
// for images linked to image database records: a record's image path, the
// id of the active image database, and opening a database file in the
// host. By default the module's exports are reached through CRepUtil and
// files are opened through the host's loaders; tests put a stand-in in.
#include <windows.h>

#include <string>

struct tagREPIMAGEDATABASEHOST {
    // As the module's "dbGetImagePath": 0 and the record's image path, or
    // a failure code.
    int (*imagePath)(char* buffer, int* size, int recordId, int reserved1, int reserved2);
    // As the module's "dbGetActiveDatabase": the active database's id and
    // file (left untouched when none is active).
    int (*activeDatabase)(HWND* window, char* id, int idSize, char* path, int pathSize);
    // Opens a database file as a document of the host; TRUE when it did.
    BOOL (*openDatabase)(LPCSTR path);
};

// Replaces the calls with a stand-in; null puts back the image database
// module and the host.
void repSetImageDatabaseHost(const tagREPIMAGEDATABASEHOST* host);

// 0 and the image path of the record of the active image database, or
// 1025 when there is none (any answer of the module but 0 is a failure);
// error 1042 is raised when the module or its export is missing.
int repArchiveImagePath(LONG recordId, std::string& path);
// Whether the image database module has the database of that id open
// (false also without the module).
bool repIsActiveArchive(const std::string& dbid);
BOOL repOpenImageDatabase(LPCSTR path);
