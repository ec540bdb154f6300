/*
 * Takes one image at a time through insertion, up to the point where its fields can be written.
 * Step repeats StepOnce on failed thumbnail rows and clears up what a failed step leaves. StepOnce
 * prepares (takes the item, makes its thumbnail), commits (takes the lock, reserves the row, names
 * the file, writes the thumbnail row), or does both in one call; members carry the image and
 * picture from a prepare to a later commit. The reserved record number is shared through
 * dbInsertionRecord: -2 reads it, -1 clears it, an id stores it. A successful commit leaves the
 * lock held and the recordset in add or edit mode, and WriteFields ends both.
 */
#include "insert_job.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "archive/insertion.h"
#include "document.h"
#include "insert.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "load_guard.h"
#include "record_files.h"
#include "record_lock.h"
#include "thumbnails.h"
#include "util.h"
#include "zylbase/file_types.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylutil/profile.h"

namespace arc_insert_job {

// Field 1 holds the record id, so record 17 gives "[<name of field 1>] = 17".
std::string findClause(CArcDoc* doc, int record) {
    return "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(record);
}

// Finds a record of the images recordset: 1 found, 0 not, -1 database error.
int findRecord(CArcDoc* doc, int record) {
    // A hit also makes the row current in the recordset. ReserveRow, TakeItem and
    // arcDeleteHalfMadeRecord rely on this to edit, read or delete it straight afterwards.
    int found = 0;
    if (dbFindFirst(doc->Images(), findClause(doc, record).c_str(), &found)) return -1;
    return found ? 1 : 0;
}

// The extension of a file name kept for its record file: from the last '.'
// of the name (not of the folders), letters and digits only.
std::string keptExtension(const std::string& path) {
    // Cutting the folders off first keeps a dot in a folder name from counting: "/data.v1/scan"
    // gives "", while "/data/scan.v2.tif" gives ".tif", dot included. A trailing dot or a
    // character such as '-' after the last dot also gives "", and PlaceFiles then uses the
    // archive's own type.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return "";
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return "";
    return name.substr(dot);
}

// A file whose owner may not write it (its read-only attribute).
bool readOnlyFile(const std::string& path) {
    // A file that does not exist fails stat and counts as writable, so a new target name passes
    // the check in PlaceFiles.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

}  // namespace arc_insert_job

CArcInsertJob::CArcInsertJob(CArcDoc* doc) : archive(doc) {}

CArcInsertJob::~CArcInsertJob() {
    if (editing && dbCancelUpdate(archive->Images())) arcUtil().ReportDbError();
    ClearFieldValues();
    if (thumbnailPicture) GlobalFree(thumbnailPicture);
}

bool CArcInsertJob::AllocateFieldValues() {
    // Values of the previous image are released first. The new ones start as VT_EMPTY, which
    // WriteFields skips, and share their index with the field table.
    ClearFieldValues();
    fieldValues.resize(archive->FieldTable().size());
    for (VARIANT& v : fieldValues) VariantInit(&v);
    return true;
}

void CArcInsertJob::ClearFieldValues() {
    // VariantClear releases the strings the values own; it has to run before the vector drops its
    // elements.
    for (VARIANT& v : fieldValues) VariantClear(&v);
    fieldValues.clear();
}

int CArcInsertJob::Step(bool prepare, bool commit) {
    resave = arcInsertSource().Resave() ||
             appGetProfileInt(arcUtil().GetString(4000).c_str(), arcUtil().GetString(4051).c_str(), 0, 3) != 0;
    // The inner loop gives a failed thumbnail row one silent second attempt. After that the user
    // is asked, and Retry starts another two attempts. Other failures leave both loops at once.
    for (;;) {
        int result = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            result = StepOnce(prepare, commit);
            if (result == 0) return 0;
            // Each committing attempt takes the lock anew, so a failed one gives it back, unless
            // it was the lock itself that could not be taken. On success the lock stays held for
            // WriteFields.
            if (commit && !lockFailed) arcReleaseInsertLock(archive->Sys());
            if (result != kArcThumbnailRowFailed) break;
        }
        if (result != kArcThumbnailRowFailed ||
            arcMessageBox(3950, nullptr, MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDCANCEL) != IDRETRY)
            break;
    }
    // During an image replacement the reserved number belongs to a record that existed before, so
    // it must not be deleted. Otherwise the number is cleared before the deletion, and the next
    // ReserveRow adds a new row instead of looking for the deleted one.
    const int halfMade = dbInsertionRecord(-2);
    if (halfMade >= 0 && !arcImageReplacementRunning()) {
        dbInsertionRecord(-1);
        arcDeleteHalfMadeRecord(*this, halfMade);
    }
    return -1;
}

int CArcInsertJob::Fail(int result) {
    // Leaves add or edit mode and passes the result through, so that callers can write return
    // Fail(x). With editing reset, the destructor does not cancel a second time.
    if (editing) {
        if (dbCancelUpdate(archive->Images())) arcUtil().ReportDbError();
        editing = false;
    }
    return result;
}

int CArcInsertJob::StepOnce(bool prepare, bool commit) {
    if (prepare) {
        // TakeItem sets noImage for an item without a file; restarting from the preset keeps that
        // from carrying over to the next item.
        noImage = presetNoImage;
        copySourceFile = false;
    }
    if (commit) {
        // The lock comes before the row is reserved, and the row before PlaceFiles, because folder
        // and file name are built from the record number.
        if (arcAcquireInsertLock(archive->Sys()) != 0) {
            arcMessageBox(3951, nullptr, MB_ICONSTOP, IDOK);
            lockFailed = true;
            return Fail(-1);
        }
        if (!editing && ReserveRow() != 0) return Fail(-1);
    }
    if (prepare && TakeItem() != 0) return Fail(-1);
    // Counted after TakeItem, which may reset the number to 0 at the start of a source; the first
    // committed image of such a run is then number 1.
    if (commit) ++runningNumber;
    // An empty image window is refused before its thumbnail is tried.
    if (!noImage && bmpGetType(imageBuffer) == 0) {
        arcMessageBox(3952, nullptr, MB_ICONSTOP, IDOK);
        return Fail(-1);
    }
    // PlaceFiles also sets recordNumber. When only records are inserted it is skipped, and the
    // number is read separately below, since WriteThumbnail needs it.
    if (commit && !arcInsertSource().RecordsOnly() && PlaceFiles() != 0) return Fail(-1);
    // A record that keeps the source's files places none, but has its
    // thumbnail like any other.
    if (commit && arcInsertSource().RecordsOnly()) recordNumber = dbInsertionRecord(-2);
    // A picture left from an earlier item is dropped here, and returning now means that no
    // thumbnail row is written.
    if (noImage) {
        if (thumbnailPicture) GlobalFree(thumbnailPicture);
        thumbnailPicture = nullptr;
        return 0;
    }
    if (prepare) {
        if (thumbnailPicture) GlobalFree(thumbnailPicture);
        CArcDbSettings& settings = archive->Settings();
        thumbnailPicture = arcMakeThumbnailDib(imageBuffer, static_cast<WORD>(settings.GetThumbnailWidth()),
                                               static_cast<WORD>(settings.GetThumbnailHeight()));
        if (!thumbnailPicture) {
            arcMessageBox(3954, nullptr, MB_ICONSTOP, IDOK);
            return Fail(-1);
        }
    }
    if (commit) {
        // The result is passed on unchanged because Step retries only on kArcThumbnailRowFailed,
        // not on -1.
        const int result = WriteThumbnail();
        if (result) return Fail(result);
    }
    return 0;
}

// Puts the images recordset into add mode for a new record, or into edit
// mode on the record reserved before.
int CArcInsertJob::ReserveRow() {
    using namespace arc_insert_job;
    const HDBRECORDSET images = archive->Images();
    const int reserved = dbInsertionRecord(-2);
    if (reserved == -1) {
        int id = -1;
        // The new id is read while the row is still in add mode, before any update, because files
        // and thumbnail need it before the fields are written.
        if (arcLockedRecordOp(images, kRecordAdd, 3000) ||
            dbGetField(images, archive->GetFieldName(1, true).c_str(), &id)) {
            arcUtil().ReportDbError();
            return -1;
        }
        dbInsertionRecord(id);
    } else {
        // A reserved row that is gone fails without a message here; only a database error is
        // reported.
        const int found = findRecord(archive, reserved);
        if (found < 0) arcUtil().ReportDbError();
        if (found != 1) return -1;
        if (arcLockedRecordOp(images, kRecordEdit, 3000)) {
            arcUtil().ReportDbError();
            return -1;
        }
    }
    editing = true;
    return 0;
}

// Takes the next image: from the insert source, or the archive's current
// image buffer; loads files into the source's scratch buffer.
int CArcInsertJob::TakeItem() {
    CArcDlgInsertSource& source = arcInsertSource();
    // Cleared for each item, since an old path would make the code below load and file the
    // previous image again.
    sourceFilePath.clear();
    sourceRecord = -1;
    imageBuffer = kArcNoImageBuffer;
    if (arcInsertSourcePending()) {
        sameValues =
            source.Mode() == CArcDlgInsertSource::kDialogFirst && source.WantsDialog() && source.ItemCount() > 1;
        // Numbering restarts with each source unless the source asks to continue it.
        if (source.IsAtStart() && !source.ContinueNumbering()) runningNumber = 0;
        sourceKind = source.Kind();
        switch (sourceKind) {
            case CArcDlgInsertSource::kBuffers:
                imageBuffer = source.NextImageBuffer();
                break;
            case CArcDlgInsertSource::kFiles:
            case CArcDlgInsertSource::kRecords:
                if (!source.EnsureScratchBuffer()) return -1;
                imageBuffer = source.ScratchBuffer();
                sourceFilePath = source.NextFile();
                if (sourceKind == CArcDlgInsertSource::kRecords) {
                    sourceRecord = source.NextRecordNumber();
                    if (sourceFilePath.empty()) noImage = true;
                }
                break;
            default:
                noImage = true;
        }
    } else {
        imageBuffer = arcCurrentInsertBuffer();
        if (!noImage) sourceKind = CArcDlgInsertSource::kBuffers;
        // A file the caller loaded already is filed as that file.
        char file[MAX_PATH] = {};
        // The image is already in its buffer, so this path returns before the load below. Keeping
        // the file's path lets PlaceFiles choose a plain copy over re-saving.
        if (!noImage && arcInsertionSourceKind() == CArcDlgInsertSource::kFiles &&
            imgGetFileName(imageBuffer, file, sizeof file) > 0 && file[0]) {
            sourceKind = CArcDlgInsertSource::kFiles;
            sourceFilePath = file;
            arcSetInsertionImage(imageBuffer);
            return 0;
        }
    }
    if (noImage) {
        imageBuffer = kArcNoImageBuffer;
        return 0;
    }
    // Without a given image the image manager's current one is filed.
    if (imageBuffer == kArcNoImageBuffer) imageBuffer = static_cast<WORD>(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT));
    arcSetInsertionImage(imageBuffer);
    if (sourceFilePath.empty()) return 0;
    CArcDoc* sourceArchive = sourceKind == CArcDlgInsertSource::kRecords ? source.SourceArchive() : nullptr;
    {
        // The inner block ends the guard right after the load, before the source record is looked
        // up.
        CArcLoadGuard guard(sourceArchive, CArcLoadGuard::kLoad);
        if (!imgLoad(imageBuffer, sourceFilePath.c_str())) return -1;
    }
    if (sourceArchive && sourceRecord >= 0) {
        const int found = arc_insert_job::findRecord(sourceArchive, sourceRecord);
        if (found != 1) {
            arcMessageBox(3953, nullptr, MB_ICONSTOP, IDOK);
            if (found < 0) arcUtil().ReportDbError();
            return -1;
        }
        char title[260] = {};
        dbGetField(sourceArchive->Images(), sourceArchive->GetFieldName(4, true).c_str(), title, sizeof title);
        // The title from field 4 of the source record is limited to 32 bytes: one of 40 bytes
        // loses its last 8, a shorter one is unchanged.
        title[32] = '\0';
        imgSetPropStr(imageBuffer, 1, title);
    }
    return 0;
}

// Chooses the volume and the record folder and names the image file.
int CArcInsertJob::PlaceFiles() {
    using namespace arc_insert_job;
    recordNumber = dbInsertionRecord(-2);
    baseDirectory.clear();
    // A replaced image stays on the volume of its record. A new record gets a volume chosen by the
    // space its image needs, 0 without an image.
    if (arcImageReplacementRunning()) {
        if (CArcImgFiles::HandleGetSafeVolLocation(&baseDirectory, archive, recordNumber) != 0) return -1;
    } else {
        const int64_t needed = noImage ? 0 : CArcUtil::GetImageFileSize(imageBuffer, sourceFilePath, archive);
        if (!archive->Volumes().ChooseInsertVolume(archive, &baseDirectory, needed, true, nullptr, nullptr)) return -1;
        CArcUtil::SavePathList(baseDirectory, archive);
        arcAddProfileVolumePath(baseDirectory);
    }
    const std::string folder = CArcUtil::JoinPath(
        baseDirectory,
        CArcImgFiles::GetRecordDirectory(archive->ArchiveId(), archive, recordNumber, nullptr, true).c_str());
    // Both stay empty for a record without image, which skips the read-only check below and the
    // file removal in arcDeleteHalfMadeRecord.
    targetFileName.clear();
    targetFilePath.clear();
    if (!noImage) {
        const tagSYSFILETYPEINFO* type = sysGetFileTypeInfo(archive->Settings().GetColumn3681(), 0x3000001);
        if (!type || !type->pszExtension || !*type->pszExtension) {
            arcMessageBox(3966, nullptr, MB_ICONSTOP, IDOK);
            return -1;
        }
        std::string extension = type->pszExtension;
        const bool fromFile = sourceKind == CArcDlgInsertSource::kFiles || sourceKind == CArcDlgInsertSource::kRecords;
        if (fromFile && !resave) {
            // A source without a plain extension is re-saved in the archive's type.
            const std::string kept = keptExtension(sourceFilePath);
            // With resave off, "scan.jpg" keeps ".jpg" and is copied as it is; "scan" has no
            // extension to keep, so copySourceFile stays false and the archive's extension is
            // used.
            copySourceFile = !kept.empty();
            if (copySourceFile) extension = kept;
        }
        targetFileName =
            CArcImgFiles::GetFileName(archive->ArchiveId(), static_cast<unsigned>(recordNumber), extension.c_str());
        targetFilePath = CArcUtil::JoinPath(folder, targetFileName.c_str());
    }
    if (!CArcUtil::MakeDirectory(folder)) {
        arcMessageWithText(3905, folder, MB_ICONSTOP, IDOK);
        return -1;
    }
    if (!targetFilePath.empty() && readOnlyFile(targetFilePath)) {
        arcMessageWithText(3945, targetFilePath, MB_ICONSTOP, IDOK);
        return -1;
    }
    return 0;
}

// Compresses the thumbnail picture into the thumbnail database of the
// record: 0, -1, or kArcThumbnailRowFailed.
int CArcInsertJob::WriteThumbnail() {
    HGLOBAL blob = arcCompressThumbnail(thumbnailPicture, 0, kArcThumbnailQuality);
    if (!blob) return -1;
    // Database numbers start at 1: records 1 to kThumbsPerDatabase go into number 1, the next
    // record into number 2. The table and recordset calls take the index n - 1.
    const int n = (recordNumber - 1) / kThumbsPerDatabase + 1;
    int result = 0;
    if ((n > archive->ThumbnailDatabaseCount() && !archive->CreateThumbnailDatabase(n)) ||
        !archive->OpenThumbnailTable(n - 1)) {
        result = -1;
    } else {
        const HDBRECORDSET rs = archive->ThumbnailRecordset(n - 1);
        int mode = kRecordAdd;
        // A replaced image normally has a thumbnail row, which is edited rather than doubled; if
        // none is found, a row is added.
        if (arcImageReplacementRunning()) {
            bool found = false;
            if (arcFindThumbnailRow(rs, recordNumber, &found) && found) mode = kRecordEdit;
        }
        if (arcWriteThumbnailRow(rs, recordNumber, blob, mode)) {
            // Remembered so that the row can be found and deleted if the record fails later.
            thumbnailRecordset = rs;
            thumbnailDatabase = n;
        } else {
            result = kArcThumbnailRowFailed;
        }
    }
    GlobalFree(blob);
    return result;
}

void arcDeleteHalfMadeRecord(CArcInsertJob& job, int record) {
    CArcDoc* doc = job.archive;
    // The pending add or edit is cancelled first, because the search that follows moves the
    // recordset to another row.
    if (job.editing) {
        dbCancelUpdate(doc->Images());
        job.editing = false;
    }
    // A row that is not found is no error: the step may have failed before it was stored.
    if (arc_insert_job::findRecord(doc, record) == 1 && dbDeleteRec(doc->Images())) arcUtil().ReportDbError();
    if (job.thumbnailRecordset) {
        bool found = false;
        if (arcFindThumbnailRow(job.thumbnailRecordset, record, &found) && found && dbDeleteRec(job.thumbnailRecordset))
            arcUtil().ReportDbError();
        job.thumbnailRecordset = 0;
    }
    // The name is set before the file is stored, so there may be nothing to remove; the result is
    // ignored.
    if (!job.targetFilePath.empty()) std::remove(job.targetFilePath.c_str());
}
