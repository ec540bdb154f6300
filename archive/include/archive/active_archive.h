#pragma once
// What other modules ask of the active archive by name: its database
// handles, its window, id and file, and the entries kept for callers that
// bind them although they do nothing.
#include <windows.h>

#include "zyldb.h"

extern "C" {

// Fills each given out with the active archive's database, images
// recordset, workspace and the module's engine (the module keeps owning
// them): 0; -1 without an active archive; DB_ERR_HANDLE when all four are
// null.
int dbGetHandles(HDBDATABASE* database, HDBRECORDSET* recordset, HDBWORKSPACE* workspace, HDBENGINE* engine);
// The active archive's window (null for an archive without one), id and
// database file (the file itself, not a read-only copy), each into the
// outs given. Nothing is filled when a given buffer is too small for its
// text, nor without an active archive. 1; 0 after a failure, which is
// reported to the user.
int dbGetActiveDatabase(HWND* window, char* archiveId, int archiveIdSize, char* databasePath,
                        int databasePathSize);
// Entries that do nothing: -1.
int dbGetSafeFileName(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM);
int dbGetSafeDocDirectory(LPARAM, LPARAM, LPARAM, LPARAM, LPARAM);
int dbExportThumbnail(LPARAM, LPARAM, LPARAM, LPARAM);

}  // extern "C"
