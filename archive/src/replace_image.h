#pragma once
// Replacing the image of an archive record with an image buffer: the
// export other modules call and command 3509 of the archive document.
#include <cstdint>

// The request of dbReplaceImage.
#pragma pack(push, 1)
struct tagARCREPLACEIMAGE {
    int32_t imageBuffer;  // only checked against the record's link (flags 8, 16)
    int32_t flags;        // kArcReplace* below
    int32_t recordId;     // 0 or less: the current record
};
#pragma pack(pop)
static_assert(sizeof(tagARCREPLACEIMAGE) == 12, "the request is three 32-bit values");

// Request flags.
constexpr int32_t kArcReplaceWithDialog = 4;      // through the record-entry dialog, else directly
constexpr int32_t kArcReplaceAskForeign = 8;      // ask before replacing with an image of another record
constexpr int32_t kArcReplaceRefuseForeign = 16;  // refuse an image of another record

// Results. 0 means the image was replaced; every other value means it was not.
constexpr int kArcReplaceDone = 0;
constexpr int kArcReplaceNoArchive = -1;       // no archive is active
constexpr int kArcReplaceCheckOutFailed = -2;  // the record's file could not be checked out of the vault
constexpr int kArcReplaceInsertFailed = -3;    // the insertion failed or was cancelled
constexpr int kArcReplaceNoRecord = -4;        // the archive has no current record
constexpr int kArcReplaceDeclined = -1100;     // the user did not want an image of another record
constexpr int kArcReplaceRefused = -1403;      // an image of another record was refused

extern "C" {

// Replaces the image of a record of the active archive with the archive's
// insertion image (dbInsertImage sets it); see the results above.
int dbReplaceImage(const tagARCREPLACEIMAGE* request);

}  // extern "C"
