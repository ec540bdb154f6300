#pragma once
// The selection walk and the selection operations other modules call on
// the active archive.
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
struct tagDBSELREC {
    uint32_t index;       // of the record within the selection
    int32_t recordId;
    int32_t position;     // in the images recordset
    uintptr_t walk;       // the handle the first call returned
    int32_t recordCount;  // of the images recordset
    uint32_t recordset;   // handle of the images recordset
};
#pragma pack(pop)

extern "C" {

// The walk handle (0: no archive, no selected record or no out).
uintptr_t dbGetFirstSelectedRecord(tagDBSELREC* out, int);
// 1, or 0 at the end or for missing arguments.
int dbGetNextSelectedRecord(uintptr_t walk, tagDBSELREC* out);
int dbGetSelectedRecordClose(uintptr_t walk);
// Saves the ids of the selected records into a table of a database file:
// 0, a database error code, or 0 without an active archive.
int dbSaveSelection(const char* databaseFile, const char* table);
// Moves the files of the selected records to the target directory: 1 when
// all were moved.
int dbMoveFiles(const char* targetDirectory);

}  // extern "C"
