#pragma once
// What report storage needs of the image database module and of the host
// for images linked to image database records: a record's image path, the
// id of the active image database, and opening a database file in the
// host. The module's exports are found by name in the module when it is
// loaded (the report module never loads it itself).
#include <windows.h>

#include <string>

struct tagREPIMAGEDATABASEHOST {
    // "dbGetImagePath": 0 and the record's image path, or a failure code.
    int (*imagePath)(char* buffer, int* size, int recordId, int reserved1, int reserved2);
    // "dbGetActiveDatabase": the active database's id and file (left
    // untouched when none is active).
    int (*activeDatabase)(HWND* window, char* id, int idSize, char* path, int pathSize);
    // Opens a database file as a document of the host; TRUE when it did.
    BOOL (*openDatabase)(LPCSTR path);
};

// Replaces the calls (a stand-in module in tests); null puts back the
// image database module's exports and the host's loader.
void repSetImageDatabaseHost(const tagREPIMAGEDATABASEHOST* host);

// 0 and the image path of the record of the active image database; 1025
// when the module gives none (any answer but 0 is a failure), 1042 when
// the module or its export is missing.
int repArchiveImagePath(LONG recordId, std::string& path);
// Whether the image database module has the database of that id open.
bool repIsActiveArchive(const std::string& dbid);
BOOL repOpenImageDatabase(LPCSTR path);
