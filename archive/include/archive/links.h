#pragma once
// Database links in images: the block "DATABASE_LINK" that names the
// archive and record an image came from, and its 8-bit exchange form.
#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
struct tagDBLINK {
    uint32_t size;     // 538
    uint32_t version;  // 257
    char databasePath[256];
    char archiveId[10];
    uint32_t recordId;
    uint32_t auxValue;
    char auxPath[256];
};
#pragma pack(pop)
static_assert(sizeof(tagDBLINK) == 538, "the exchange form is 538 bytes");

extern "C" {

// 1 and the link of the image in out; 0 without a link (or out too small).
int dbGetImageDatabaseLink(UINT imageBuffer, tagDBLINK* out, UINT outSize);
// Writes the link (version 257) into the image; the base library's result.
int dbSetImageDatabaseLink(UINT imageBuffer, const tagDBLINK* link);
// Opens the linked archive and goes to the record: 1 found, -1404 not
// found, 0 no link or no archive.
int dbGotoImageLinkedRecord(UINT imageBuffer);
// Makes the first record matching the condition current: 1, -1404, 0.
int dbGotoRecord(const char* where);
int dbGetCurrentRecordPosition(void);
// The image file of a record of the active archive: 0 with the path, or a
// negative code.
int dbGetImagePath(char* buffer, int* size, int recordId, int, int);

}  // extern "C"
