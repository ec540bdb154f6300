#pragma once
// Making new records: the dialog runner, the direct insertion of the
// current image or of every pending item of the insert source, and the
// pieces they share (thumbnails, the copy hook).
#include <windows.h>

#include <string>
#include <vector>

#include "zyldb.h"

class CArcDoc;
class CArcInsertJob;

// The host hook that copies a file into a record folder (owned here; the
// module defines it at start with a default handler that copies the file).
#define ARC_HOOK_COPY_FILE 14048
// The host hook raised after the record-entry dialog wrote a new record.
#define ARC_HOOK_RECORD_INSERTED 14055

#pragma pack(push, 1)
struct tagARCCOPYFILEHOOK {
    char source[260];
    char target[260];
    uint32_t failIfExists;
};
struct tagARCRECORDINSERTEDHOOK {
    uint32_t record;
    uint8_t reserved[124];
};
#pragma pack(pop)
static_assert(sizeof(tagARCCOPYFILEHOOK) == 524, "the copy hook record is 524 bytes");
static_assert(sizeof(tagARCRECORDINSERTEDHOOK) == 128, "the inserted-record hook record is 128 bytes");

// The dialog runner's answer for an image it refuses because of its type
// (FFT): no record was made.
constexpr int kArcInsertRefused = -2;

// One record through the record-entry dialog: 0 on success, -1 on failure
// or cancel, kArcInsertRefused for an image of a type not filed.
int arcInsertWithRecordDialog(CArcDoc* doc, bool updateViews, int* newRecord, bool requeryOnly);
// Records without dialog for the current image or for every pending item
// of the insert source. sourceJob (may be null) hands over its field
// values, same-values flag and result record. 0 on success, -1 on failure.
int arcInsertRecord(CArcDoc* doc, int startNumber, CArcInsertJob* sourceJob, int* newRecord, bool requeryOnly,
                    bool enteredValues);
// Files image files without dialog (through the insert source): 0 on
// success, the last record in *record when given; -1 on failure.
int arcInsertFiles(CArcDoc* doc, const std::vector<std::string>& files, int* record, bool requeryOnly);
// Raises the copy hook: true when the file was copied.
bool arcCopyFileByHook(const std::string& source, const std::string& target, bool failIfExists);
// Writes a thumbnail row (mode kRecordEdit or kRecordAdd) with up to two
// attempts: 1 on success, 0 on failure.
int arcWriteThumbnailRow(HDBRECORDSET recordset, int record, HGLOBAL compressedPicture, int mode);
// Defines and removes the hooks owned here (module start and exit).
void arcDefineInsertHooks();
void arcRemoveInsertHooks();

// The image buffer a direct insertion without insert source files (set
// for the duration of dbInsertImage and of the archive's insert operation).
WORD arcCurrentInsertBuffer();
class ArcCurrentInsertBufferScope {
public:
    explicit ArcCurrentInsertBufferScope(WORD buffer);
    ~ArcCurrentInsertBufferScope();
    ArcCurrentInsertBufferScope(const ArcCurrentInsertBufferScope&) = delete;
    ArcCurrentInsertBufferScope& operator=(const ArcCurrentInsertBufferScope&) = delete;

private:
    WORD previous_;
};
// Whether a run takes its images from the insert source: it has pending
// items and no single-image run is under way.
bool arcInsertSourcePending();
// For its life, runs file the given image alone and leave the items of the
// insert source to the caller that takes them one by one.
class ArcSingleImageScope {
public:
    ArcSingleImageScope();
    ~ArcSingleImageScope();
    ArcSingleImageScope(const ArcSingleImageScope&) = delete;
    ArcSingleImageScope& operator=(const ArcSingleImageScope&) = delete;
};
// The insertion image of macros run during an insertion (0xFFFF none).
void arcSetInsertionImage(uint32_t buffer);

// Whether an image replacement runs (set while it does).
bool arcImageReplacementRunning();
void arcSetImageReplacementRunning(bool running);

// A 24-bit DIB of the image fitted into width × height, or 0.
HGLOBAL arcMakeThumbnailDib(WORD imageBuffer, WORD width, WORD height);
// The JPEG quality of the thumbnails of new records.
constexpr int kArcThumbnailQuality = 85;
// Makes, compresses and stores the thumbnail row of a record.
bool arcStoreThumbnail(CArcDoc* doc, WORD imageBuffer, int id);
// Writes the link of a record into an image (after removing an old one).
int arcWriteDatabaseLink(WORD imageBuffer, CArcDoc* doc, int recordId, DWORD auxValue, const char* auxPath);
