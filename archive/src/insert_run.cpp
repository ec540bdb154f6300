// The runs of record insertion: through the record-entry dialog, or
// directly for the current image or every pending item of the insert
// source; the exports around them and the copy hook.
#include <unistd.h>

#include <cstring>
#include <memory>

#include "archive/insertion.h"
#include "document.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "insert.h"
#include "insert_dialog.h"
#include "insert_job.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "macro_lines.h"
#include "record_lock.h"
#include "texts.h"
#include "util.h"
#include "zylbase/image_properties.h"
#include "zylutil/keys.h"

namespace arc_insert_run {

bool g_replacing = false;
// 0xFFFF stands for no image; both insertion runs set it back at their end.
uint32_t g_insertionImage = 0xFFFF;
WORD g_currentBuffer = 0xFFFF;
// Number of live ArcSingleImageScope objects. While it is above zero, the insert source reports
// nothing pending and survives the end of a run.
int g_singleImageRuns = 0;

// Builds the search clause for a record number on field 1; with a field named ID and record 17 it
// gives "[ID] = 17".
std::string recordClause(CArcDoc* doc, int record) {
    return "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(record);
}

// Adds the row of a new record at once, so that it exists while its values
// are gathered: 0, or -1 after the database error was reported.
int reserveNewRow(CArcDoc* doc) {
    const HDBRECORDSET images = doc->Images();
    // The calls in these runs use -2 to read the reserved record number, -1 to clear it and a real
    // number to set it. A number already reserved makes this function edit that row instead of
    // adding a second one.
    const int reserved = dbInsertionRecord(-2);
    int result = 0;
    if (reserved >= 0) {
        int found = 0;
        result = dbFindFirst(images, recordClause(doc, reserved).c_str(), &found);
        if (!result && !found) return -1;
        if (!result) result = arcLockedRecordOp(images, kRecordEdit, 3000);
    } else {
        result = arcLockedRecordOp(images, kRecordAdd, 3000);
    }
    int id = -1;
    if (!result) result = dbGetField(images, doc->GetFieldName(1, true).c_str(), &id);
    // The number is noted before the update, so that later steps, and the cleanup after a failed
    // image, can find the row.
    if (!result) dbInsertionRecord(id);
    if (!result) result = dbUpdateRec(images);
    if (result) {
        arcUtil().ReportDbError();
        dbCancelUpdate(images);
        return -1;
    }
    return 0;
}

// The end of a run consumes the insert source, unless a caller takes its
// items one by one.
void releaseInsertSource() {
    if (g_singleImageRuns == 0) arcInsertSource().Reset();
}

// Brings the archive's views to the records after a run.
int refreshViews(CArcDoc* doc, bool requeryOnly, int record) {
    if (requeryOnly) return doc->RequeryKeepCurrent();
    const std::string clause = record >= 0 ? recordClause(doc, record) : "";
    return doc->Requery(record >= 0 ? clause.c_str() : nullptr, false) ? 0 : -1;
}

// The progress line of one image of a direct run; false when the name of
// a source record cannot be read.
bool showProgress(const CArcInsertJob& job) {
    CArcDlgInsertSource& source = arcInsertSource();
    const unsigned number =
        job.sourceKind == CArcDlgInsertSource::kBuffers ? job.imageBuffer : static_cast<unsigned>(job.runningNumber);
    char name[261] = {};
    if (source.RecordsOnly() && source.SourceArchive()) {
        CArcDoc* from = source.SourceArchive();
        if (dbGetField(from->Images(), from->GetFieldName(10, true).c_str(), name, 65)) {
            arcUtil().ReportDbError();
            return false;
        }
        // The read is limited to 65 bytes, so index 64 is the last one it can fill; ending the
        // text there keeps a full-length name terminated.
        name[64] = '\0';
    } else if (job.imageBuffer != kArcNoImageBuffer) {
        imgGetPropStr(job.imageBuffer, 1, name, sizeof name);
    }
    arcUtil().ShowStatusWindow(arcUtil().Format(3789, number, name));
    return true;
}

// One image of a direct run: 0 when its record is complete, else the
// run's result.
int insertOne(CArcInsertJob& job, int startNumber, bool enteredValues) {
    CArcDoc* doc = job.archive;
    // Preparation comes before the row is reserved, so a non-zero result ends the run with nothing
    // to delete.
    if (const int prepared = job.Step(true, false)) return prepared;
    if (reserveNewRow(doc)) return -1;
    // A run that continues the numbering of an earlier one counts on from
    // its start number.
    if (job.runningNumber == -1 || (job.runningNumber == -2 && arcInsertSource().ContinueNumbering()))
        job.runningNumber = startNumber;
    job.FillFromImage();
    job.ApplyDefaults(enteredValues);
    if (!showProgress(job)) return -1;
    CArcDlgInsertSource& source = arcInsertSource();
    // Each step runs only if the one before succeeded. The first three report success as 0,
    // CopyDocuments as 1. Storing the image file is left out for a records-only source and for a
    // job without an image.
    bool complete = job.Step(false, true) == 0 && job.WriteFields() == 0;
    if (complete && !source.RecordsOnly() && !job.noImage) complete = job.StoreImageFile() == 0;
    if (complete && source.CopyDocuments()) complete = job.CopyDocuments() == 1;
    if (!complete) {
        // The row was reserved before its values were complete, so a failure has to remove it
        // again. During an image replacement the record is left in place.
        const int record = dbInsertionRecord(-2);
        if (record >= 0 && !arcImageReplacementRunning()) {
            dbInsertionRecord(-1);
            arcDeleteHalfMadeRecord(job, record);
        }
        return -1;
    }
    tagHOSACMD info{};
    if (HOSAGetOnCommandInfo(3465, &info) && !job.sourceFilePath.empty()) arcRecordCommand(3465, {job.sourceFilePath});
    // Clearing the number makes the next image add its own row; left set, reserveNewRow would edit
    // the record just finished.
    dbInsertionRecord(-1);
    return 0;
}

// The argument carries the address of the record that arcCopyFileByHook fills. A null record or a
// failed copy gives 0, and so does an existing target when failIfExists is set.
LRESULT CALLBACK copyFileDefault(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagARCCOPYFILEHOOK*>(argument);
    return record && CopyFileA(record->source, record->target, record->failIfExists) ? 1 : 0;
}

}  // namespace arc_insert_run

// Inside an ArcSingleImageScope this is false even with items queued, which ends the loop of
// arcInsertRecord after one image.
bool arcInsertSourcePending() { return arc_insert_run::g_singleImageRuns == 0 && arcInsertSource().HasPending(); }

// A counter rather than a flag lets scopes nest: the source is released again only after the
// outermost one ends.
ArcSingleImageScope::ArcSingleImageScope() { ++arc_insert_run::g_singleImageRuns; }

ArcSingleImageScope::~ArcSingleImageScope() { --arc_insert_run::g_singleImageRuns; }

bool arcImageReplacementRunning() { return arc_insert_run::g_replacing; }

void arcSetImageReplacementRunning(bool running) { arc_insert_run::g_replacing = running; }

WORD arcCurrentInsertBuffer() { return arc_insert_run::g_currentBuffer; }

// Remembers the buffer set before, so nested insertions get their own buffer back when the inner
// scope ends.
ArcCurrentInsertBufferScope::ArcCurrentInsertBufferScope(WORD buffer) : previous_(arc_insert_run::g_currentBuffer) {
    arc_insert_run::g_currentBuffer = buffer;
}

ArcCurrentInsertBufferScope::~ArcCurrentInsertBufferScope() { arc_insert_run::g_currentBuffer = previous_; }

void arcSetInsertionImage(uint32_t buffer) { arc_insert_run::g_insertionImage = buffer; }

uint32_t dbGetInsertionImage() { return arc_insert_run::g_insertionImage; }

// Files one image through the record dialog and returns 0 on OK, -1 on cancel or failure and
// kArcInsertRefused for an FFT image. The row is reserved before the dialog opens, so the dialog
// works on a record that already exists.
int arcInsertWithRecordDialog(CArcDoc* doc, bool updateViews, int* newRecord, bool requeryOnly) {
    using namespace arc_insert_run;
    if (newRecord) *newRecord = -1;
    if (!doc || !doc->Database()) return -1;
    CArcInsertJob job(doc);
    // The dialog holds a pointer to the job, so the job must be declared first and outlive it.
    CArcDlgInsert dialog(&job, doc);
    int result = -1;
    job.AllocateFieldValues();
    const int prepared = job.Step(true, false);
    // An FFT image is refused before any row is reserved, so there is no record to take back.
    if (!job.noImage && job.imageBuffer != kArcNoImageBuffer && bmpGetType(job.imageBuffer) == KPX_TYPE_FFT) {
        char title[260] = {};
        imgGetPropStr(job.imageBuffer, 1, title, sizeof title);
        arcMessageWithText(3994, title, MB_ICONEXCLAMATION, IDOK);
        result = kArcInsertRefused;
    } else if (prepared >= 0) {
        arc::ResourceScope resources;
        if (reserveNewRow(doc) == 0) {
            const bool ok = dialog.DoModal() == IDOK;
            const int record = ok ? job.resultRecord : -1;
            if (newRecord) *newRecord = record;
            result = ok ? 0 : -1;
            // With sameValues the remaining images are filed directly with the values just
            // entered. That run refreshes the views itself, so updateViews is not consulted here.
            if (ok && job.sameValues) {
                arcInsertRecord(doc, 0, &job, nullptr, false, true);
            } else if (updateViews && refreshViews(doc, requeryOnly, record) != 0) {
                result = -1;
            }
        }
    }
    // Cancel, refusal and success all pass through these resets. A record number left behind would
    // make the next insertion edit an old row.
    dbInsertionRecord(-1);
    arcSetInsertionImage(0xFFFF);
    releaseInsertSource();
    return result;
}

// Files the current image and then the pending items without a dialog, using one job for all of
// them. It gives 0 or -1, and newRecord receives the last record filed, or -1 if the run ended in
// an error.
int arcInsertRecord(CArcDoc* doc, int startNumber, CArcInsertJob* sourceJob, int* newRecord, bool requeryOnly,
                    bool enteredValues) {
    using namespace arc_insert_run;
    if (newRecord) *newRecord = -1;
    if (!doc || !doc->Database() || doc->IsReadOnly()) return -1;
    CArcInsertJob job(doc);
    job.AllocateFieldValues();
    job.runningNumber = -2;
    if (sourceJob) {
        // Only as many values are copied as both lists hold. VariantCopy duplicates strings, so
        // the two jobs can be destroyed independently.
        for (size_t i = 0; i < job.fieldValues.size() && i < sourceJob->fieldValues.size(); ++i)
            VariantCopy(&job.fieldValues[i], &sourceJob->fieldValues[i]);
        job.sameValues = sourceJob->sameValues;
        job.resultRecord = sourceJob->resultRecord;
    }
    int result = 0;
    {
        CUtlEatKey escape(VK_ESCAPE);
        bool first = true;
        // The first pass runs even with nothing queued, which is how an image given by
        // dbInsertImage is filed.
        while (first || arcInsertSourcePending()) {
            // Escape is looked at only between images, so a record already begun is finished.
            // Leaving here keeps result at 0, and the run counts as successful.
            if (!first && utlKeyPressed(VK_ESCAPE)) break;
            first = false;
            result = insertOne(job, startNumber, enteredValues);
            if (result) break;
        }
    }
    arcSetInsertionImage(0xFFFF);
    arcUtil().CloseStatusWindow();
    const int record = result == 0 ? job.resultRecord : -1;
    if (newRecord) *newRecord = record;
    dbInsertionRecord(-1);
    releaseInsertSource();
    // The views are refreshed after a failure too, since earlier images of the same run may
    // already have their records.
    refreshViews(doc, requeryOnly, record);
    return result == 0 ? 0 : -1;
}

// Replaces whatever the shared insert source held with these files. The item count is set along
// with the list, because IsAtStart compares the two.
int arcInsertFiles(CArcDoc* doc, const std::vector<std::string>& files, int* record, bool requeryOnly) {
    CArcDlgInsertSource& source = arcInsertSource();
    source.Reset();
    source.SetKind(CArcDlgInsertSource::kFiles);
    source.SetMode(CArcDlgInsertSource::kNoDialog);
    for (const std::string& file : files) source.AddFile(file);
    source.SetItemCount(static_cast<int>(files.size()));
    return arcInsertRecord(doc, 0, nullptr, record, requeryOnly, false);
}

int dbInsertImage(uint16_t imageBuffer, int32_t* record, int32_t requeryOnly) {
    CArcDoc* doc = CArcUtil::GetValidActiveDoc();
    if (record) *record = -1;
    if (!doc) return -1;
    // The scope must last until arcInsertRecord returns; it makes imageBuffer the current insert
    // buffer for just this call.
    ArcCurrentInsertBufferScope current(imageBuffer);
    int id = -1;
    const int result = arcInsertRecord(doc, 0, nullptr, &id, requeryOnly != 0, false);
    if (record) *record = id;
    return result;
}

bool arcCopyFileByHook(const std::string& source, const std::string& target, bool failIfExists) {
    tagARCCOPYFILEHOOK record{};
    // The zeroed record supplies the terminators that memcpy leaves out, so a path may fill at
    // most one byte less than its field. Longer paths fail here without calling the hook.
    if (source.size() >= sizeof record.source || target.size() >= sizeof record.target) return false;
    std::memcpy(record.source, source.c_str(), source.size());
    std::memcpy(record.target, target.c_str(), target.size());
    record.failIfExists = failIfExists ? 1 : 0;
    return menuCallFirstHook(ARC_HOOK_COPY_FILE, reinterpret_cast<LPARAM>(&record)) != 0;
}

// Tries twice to write the row and returns 1 on success, 0 when both attempts fail; a failed lock
// uses up an attempt. The memory handle is not freed here and stays with the caller.
int arcWriteThumbnailRow(HDBRECORDSET recordset, int record, HGLOBAL compressedPicture, int mode) {
    const std::string recordColumn = arcUtil().GetString(3620), pictureColumn = arcUtil().GetString(3621);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (arcLockedRecordOp(recordset, mode, 3000)) continue;
        int result = dbSetField(recordset, recordColumn.c_str(), record);
        if (!result) {
            // The locked pointer is valid only until GlobalUnlock, so the field has to be set in
            // between.
            DB_BINARY binary{static_cast<int32_t>(GlobalSize(compressedPicture)),
                             static_cast<BYTE*>(GlobalLock(compressedPicture))};
            result = dbSetField(recordset, pictureColumn.c_str(), &binary);
            GlobalUnlock(compressedPicture);
        }
        if (!result) result = dbUpdateRec(recordset);
        if (!result) return 1;
        // Ends the unfinished edit before the next attempt locks the record again.
        dbCancelUpdate(recordset);
    }
    return 0;
}

// The copy hook gets a default handler, so arcCopyFileByHook has a plain file copy to fall back
// on; the inserted hook starts without one. arcRemoveInsertHooks must name the same hooks.
void arcDefineInsertHooks() {
    menuInitHook(ARC_HOOK_COPY_FILE, &arc_insert_run::copyFileDefault);
    menuInitHook(ARC_HOOK_RECORD_INSERTED, nullptr);
}

void arcRemoveInsertHooks() {
    menuExitHook(ARC_HOOK_COPY_FILE);
    menuExitHook(ARC_HOOK_RECORD_INSERTED);
}
