#pragma once
// One run of record insertion: the image taken, the row reserved in the
// images recordset, the thumbnail made and the image file placed. A job
// lives for one call of the dialog runner or of the direct insertion.
#include <windows.h>

#include <string>
#include <vector>

#include "dao/variant.h"
#include "zyldb.h"

class CArcDoc;

// The thumbnail row was not written; the step may be tried again.
constexpr int kArcThumbnailRowFailed = -1402;
constexpr WORD kArcNoImageBuffer = 0xFFFF;

class CArcInsertJob {
public:
    explicit CArcInsertJob(CArcDoc* archive);
    // Cancels a pending add or edit of the images recordset and frees the
    // field values and the thumbnail picture.
    virtual ~CArcInsertJob();
    CArcInsertJob(const CArcInsertJob&) = delete;
    CArcInsertJob& operator=(const CArcInsertJob&) = delete;

    // One step with its retries: 0 on success, -1 on failure.
    int Step(bool prepare, bool commit);
    // One attempt: prepare takes the next image and makes its thumbnail
    // picture, commit reserves the record and places file and thumbnail.
    // 0, -1, or kArcThumbnailRowFailed.
    int StepOnce(bool prepare, bool commit);
    // Stores the image file into the record folder: 0 or -1.
    int StoreImageFile();
    // Copies the attached documents of the source record: 1 or 0.
    int CopyDocuments();

    // The new record's field values (defined with the field-value rules).
    void FillFromImage();
    void ApplyDefaults(bool enteredValues);
    int WriteFields();

    // Makes one empty value per field of the archive's field table.
    bool AllocateFieldValues();
    void ClearFieldValues();

    bool noImage = false;                 // the record gets no image file
    bool presetNoImage = false;           // set by callers inserting records without image
    int resultRecord = -1;                // handed back after the fields were written
    int recordNumber = -1;                // the record being written
    HDBRECORDSET thumbnailRecordset = 0;  // holds the thumbnail row written
    HGLOBAL thumbnailPicture = nullptr;   // thumbnail DIB made at prepare
    CArcDoc* archive = nullptr;
    WORD imageBuffer = kArcNoImageBuffer;
    std::string targetFileName;
    std::string targetFilePath;
    std::string sourceFilePath;
    int sourceRecord = -1;
    bool editing = false;              // the images recordset is in add or edit mode for this job
    bool sameValues = false;           // the remaining images take the first one's values
    bool lockFailed = false;           // the insertion lock was not taken
    std::vector<VARIANT> fieldValues;  // in field-table order
    int runningNumber = 0;             // committed images of the run
    // Where the thumbnail row went (number of the thumbnail database, 1-based), 0
    // none.
    int thumbnailDatabase = 0;
    // The source kind of the item taken (0 none, 1 buffer, 2 file, 3 record).
    int sourceKind = 0;
    // The source file is copied as it is (its extension was kept), not re-saved.
    bool copySourceFile = false;
    // Files are re-saved in the archive's format (read at every step).
    bool resave = false;
    // The volume directory the record's files go to.
    std::string baseDirectory;

private:
    int Fail(int result);
    int TakeItem();
    int ReserveRow();
    int PlaceFiles();
    int WriteThumbnail();
};

// Deletes a record that could not be completed: its row, its thumbnail row
// and the image file the job placed.
void arcDeleteHalfMadeRecord(CArcInsertJob& job, int record);
