#pragma once
// Inserting records into the active archive as other modules see it: the
// record being made, and the host hook raised around an insertion that a
// handler may take over.
#include <cstdint>

// The host hook of an image insertion. When an image is inserted without
// the values of a macro, the hook is raised before (phase 1); when a
// handler answers it (non-zero), the image is inserted directly and the
// hook is raised again after (phase 0) with the new record's id. Unless a
// handler then sets answer to 1, the new record is deleted again.
#define ARC_HOOK_INSERTION 14062

#pragma pack(push, 1)
struct tagARCINSERTHOOK {
    int32_t phase;     // 1 before the insertion, 0 after it
    int32_t recordId;  // the new record (phase 0)
    int32_t answer;    // set to 1 in phase 0 to keep the new record
    uint8_t reserved[120];
};
#pragma pack(pop)
static_assert(sizeof(tagARCINSERTHOOK) == 132, "the hook record is 132 bytes");

extern "C" {

// The record being inserted (-1 while none is); value replaces it when it
// is -1 or greater, -2 only reads it.
int dbInsertionRecord(int value);
// Files an image buffer into the active archive without dialog: 0 on
// success (the record in *record when given), -1 on failure or without an
// archive. With requeryOnly the archive's views are refreshed without
// moving to the new record.
int dbInsertImage(uint16_t imageBuffer, int32_t* record, int32_t requeryOnly);
// The image buffer of the insertion being prepared (0xFFFF when none), for
// macros run during an insertion.
uint32_t dbGetInsertionImage();

}  // extern "C"
