// Copying the selected records of one archive into another: each record's
// image file and documents wait in the temporary folder until the target's
// insertion pipeline files them, a batch at a time, so that a copy never
// needs more room there than the next records take.
#include "copy_records.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "document.h"
#include "folder_size.h"
#include "insert.h"
#include "insert_source.h"
#include "main_window.h"
#include "record_files.h"
#include "texts.h"
#include "util.h"
#include "volumes.h"
#include "zylutil/files.h"
#include "zylutil/keys.h"
#include "zylutil/messages.h"

namespace arc_copy_records {

// Room kept free on the temporary folder's drive besides a record's files.
constexpr uint64_t kSpareBytes = 10485760;

constexpr UINT kStructuresDifferText = 3911, kNoRoomText = 3971, kDocumentsUnreadableText = 3972;
constexpr UINT kCopyingFileText = 3796, kVolumeFileName = 3710, kArchiveFolderName = 3726;

// The extension of a file's name (not of its folders), kept only when it is
// letters and digits: "" otherwise, and the archive's own type is used.
std::string plainExtension(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // A lone dot, as in "scan.", has length 1 and counts as no extension; the loop below starts at
    // 1 to step over the dot, so ".tif" passes and ".ti~" gives "".
    if (extension.size() < 2) return "";
    for (size_t i = 1; i < extension.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(extension[i]))) return "";
    return extension;
}

// One copy from source to target. TakeRecord fills the temporary folder and the queue, InsertBatch
// hands the queue to the insertion code and empties both, and Run alternates between them. The
// archives are borrowed and must outlive the run.
class CopyRun {
public:
    CopyRun(CArcDoc* source, CArcDoc* target, int flags, std::string temporary)
        : source_(source), target_(target), flags_(flags), temporary_(std::move(temporary)) {}

    // Walks the selected positions; the result of arcCopyRecords.
    int Run(const std::vector<int>& positions, WORD dialogMode);
    // Whether a database error ended the walk (reported by the caller).
    bool DatabaseFailed() const { return databaseFailed_; }

private:
    enum Taken { kQueued, kSkipped, kBatchFirst, kStopped };
    // One record into the temporary folder: queued, skipped, or the queued
    // batch must be inserted first (no room); kStopped with result_ set.
    Taken TakeRecord(int position);
    // Leaves the source's images recordset on the record at position; FindDocuments reads its
    // document count from that current row, so it must come after this call.
    bool ReadRecord(int position, int* id, bool* hasImage);
    bool FindDocuments(int id, std::string* folder, uint64_t* bytes);
    // Waits for room for needed bytes: kQueued when there is room, else as
    // TakeRecord answers.
    Taken WaitForRoom(uint64_t needed);
    bool PlaceFiles(int id, const std::string& image, const std::string& documents);
    // Files the queued records into the target: false when it failed or
    // was cut short (result_ set).
    bool InsertBatch();
    void FillInsertSource(size_t first, size_t count) const;
    bool InsertWithoutDialog();
    void InsertWithDialogs();
    void CopyVolumeFile(const std::string& imagePath) const;
    void EmptyTemporaryFolder() const { CArcUtil::DeleteTree(temporary_, true); }
    bool OpenTargetIds(const std::string& clause, HDBRECORDSET* rows) const;
    int CountTargetRecordsAbove(int id) const;
    // The highest record id of the target (0 without records), -1 after a
    // database error.
    int LastTargetRecord() const;

    CArcDoc* source_;
    CArcDoc* target_;
    int flags_;
    std::string temporary_;
    WORD dialogMode_ = CArcDlgInsertSource::kNoDialog;
    // The source ids of the queued records. files_ runs parallel to it, with "" for a record that
    // brings no image, so both must grow and be cleared together.
    std::vector<int> records_;
    std::vector<std::string> files_;
    // Records made by earlier batches without dialogs, passed to arcInsertRecord with the next
    // batch.
    int inserted_ = 0;
    bool firstBatch_ = true;
    bool databaseFailed_ = false;
    // What Run answers when a step ends the walk. TakeRecord presets it to -1, so a path that
    // stops without setting it reports a plain failure.
    int result_ = 0;
};

// Walks the positions in order, advancing only when a record was queued or skipped. After
// kBatchFirst the same position is tried again with an empty queue, and WaitForRoom can't answer
// kBatchFirst then, so the loop doesn't repeat without progress. Escape between records ends the
// walk with -1: batches already inserted stay in the target, while the queued one is not inserted.
int CopyRun::Run(const std::vector<int>& positions, WORD dialogMode) {
    dialogMode_ = dialogMode;
    CUtlEatKey escape(VK_ESCAPE);
    for (size_t next = 0; next < positions.size();) {
        if (utlKeyPressed(VK_ESCAPE)) return -1;
        switch (TakeRecord(positions[next])) {
            case kQueued:
            case kSkipped:
                ++next;
                break;
            case kBatchFirst:
                if (!InsertBatch()) return result_;
                // InsertBatch stopped the eating of Escape for the time of the insertion; it has
                // to start again before more records are gathered.
                utlEatKeyStart(VK_ESCAPE);
                break;
            case kStopped:
                return result_;
        }
    }
    arcUtil().CloseStatusWindow();
    // The records gathered since the last full folder are still waiting here; with nothing queued
    // this succeeds at once.
    return InsertBatch() ? 0 : result_;
}

bool CopyRun::ReadRecord(int position, int* id, bool* hasImage) {
    const HDBRECORDSET images = source_->Images();
    char file[261] = {};
    if (dbMoveTo(images, position) || dbGetField(images, source_->GetFieldName(1, true).c_str(), id) ||
        dbGetField(images, source_->GetFieldName(3, true).c_str(), file, sizeof file)) {
        databaseFailed_ = true;
        return false;
    }
    *hasImage = file[0] != '\0';
    return true;
}

// True with an empty folder means there is nothing to copy, true with a folder also gives its size
// in bytes, and false ends the walk. A database error only sets the flag, since the caller of the
// run reports it; an unreadable folder is reported here.
bool CopyRun::FindDocuments(int id, std::string* folder, uint64_t* bytes) {
    folder->clear();
    *bytes = 0;
    const std::string countColumn = source_->GetFieldName(11, true);
    int count = 0;
    // An archive without field 11, or a record with a null in it, has no documents; the null is
    // tested first so that it isn't taken for a read error below.
    if (source_->FindFieldIndex(11) < 0 || dbIsNullValue(source_->Images(), countColumn.c_str()) == 1) return true;
    if (dbGetField(source_->Images(), countColumn.c_str(), &count)) {
        databaseFailed_ = true;
        return false;
    }
    if (count <= 0) return true;
    std::string location;
    const std::string relative = CArcImgFiles::GetRecordFolder(source_->ArchiveId(), source_, id, true);
    std::error_code ec;
    if (CArcImgFiles::HandleGetSafeVolLocation(&location, source_, id) == 0) {
        *folder = CArcUtil::JoinPath(location, relative.c_str());
        // A record that counts documents without a folder has none to copy.
        if (!std::filesystem::exists(*folder, ec)) {
            // The empty name is what tells TakeRecord and PlaceFiles that no documents go along.
            folder->clear();
            return true;
        }
        if (CArcFolderSize(*folder).GetSizeBytes(bytes)) return true;
    }
    arcMessageBox(0, arcUtil().Format(kDocumentsUnreadableText, id).c_str(), MB_ICONSTOP, IDOK);
    return false;
}

// Too little room is first met by inserting what is queued, because that empties the temporary
// folder. Only when nothing is queued is the user asked, and each retry measures the free space
// afresh.
CopyRun::Taken CopyRun::WaitForRoom(uint64_t needed) {
    for (;;) {
        if (sysGetDiskFreeSpace(temporary_.c_str()) >= needed) return kQueued;
        if (!records_.empty()) return kBatchFirst;
        std::string folder = temporary_;
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
        if (arcMessageWithText(kNoRoomText, folder, MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDCANCEL) != IDRETRY) {
            result_ = kCopyNoRoom;
            return kStopped;
        }
    }
}

// Copies one record's image and documents below the temporary folder, under names built from the
// source's archive id and record id. The record joins the queue only after its copies succeeded,
// so the queue never names a half-copied record.
bool CopyRun::PlaceFiles(int id, const std::string& image, const std::string& documents) {
    const std::string& archiveId = source_->ArchiveId();
    const std::string folder = CArcUtil::JoinPath(
        temporary_, CArcImgFiles::GetRecordDirectory(archiveId, source_, id, nullptr, true).c_str());
    if (!CArcUtil::MakeDirectory(folder)) {
        arcMessageWithText(3905, folder, MB_ICONSTOP, IDOK);
        return false;
    }
    std::string copied;
    if (!image.empty()) {
        arcUtil().ShowStatusWindow(
            arcUtil().Format(kCopyingFileText, std::filesystem::path(image).filename().string().c_str()));
        const std::string extension = plainExtension(image);
        copied = CArcUtil::JoinPath(
            folder, CArcImgFiles::GetFileName(archiveId, static_cast<unsigned>(id), extension.c_str()).c_str());
        // TRUE makes the copy fail when the target name already exists, so a file waiting in the
        // folder is never overwritten unnoticed.
        if (!CopyFileA(image.c_str(), copied.c_str(), TRUE)) {
            arcMessageWithText(3930, image, MB_ICONSTOP, IDOK);
            return false;
        }
    }
    if (!documents.empty()) {
        const std::string target =
            CArcUtil::JoinPath(temporary_, CArcImgFiles::GetRecordFolder(archiveId, source_, id, true).c_str());
        if (!CArcUtil::MakeDirectory(target) || CArcUtil::CopyFolderFiles(documents, target) < 0) {
            arcMessageBox(0, arcUtil().Format(kDocumentsUnreadableText, id).c_str(), MB_ICONSTOP, IDOK);
            return false;
        }
    }
    records_.push_back(id);
    files_.push_back(copied);
    return true;
}

CopyRun::Taken CopyRun::TakeRecord(int position) {
    result_ = -1;
    int id = -1;
    bool hasImage = false;
    if (!ReadRecord(position, &id, &hasImage)) return kStopped;
    std::string documents;
    uint64_t documentsBytes = 0;
    // A records-only copy leaves the documents where they are, even when kCopyDocuments is set as
    // well.
    const bool withDocuments = (flags_ & kCopyDocuments) && !(flags_ & kCopyRecordsOnly);
    if (withDocuments && !FindDocuments(id, &documents, &documentsBytes)) return kStopped;
    std::string image;
    uint64_t imageBytes = 0;
    if (hasImage && !(flags_ & kCopyNoImages)) {
        tagSYSFILESTATUS status{};
        if (CArcImgFiles::GetImageFile(&image, source_, id, 1, true) != 0 ||
            !sysFileStatus(image.c_str(), &status))
            return kStopped;
        imageBytes = status.ullSize;
        // GetImageFile may have moved the images recordset.
        if (dbMoveTo(source_->Images(), position)) {
            databaseFailed_ = true;
            return kStopped;
        }
    } else if (!hasImage && (flags_ & kCopyWithDialogs) && documents.empty()) {
        // With dialogs, a record with neither an image nor documents to copy is left out; without
        // dialogs it is queued with an empty file name. An image omitted through kCopyNoImages
        // doesn't lead here, as hasImage stays true.
        return kSkipped;
    }
    // An image of 4000000 bytes with documents of 1000000 asks for 5000000 + 10485760 = 15485760
    // free bytes.
    const Taken room = WaitForRoom(imageBytes + documentsBytes + kSpareBytes);
    if (room != kQueued) return room;
    return PlaceFiles(id, image, documents) ? kQueued : kStopped;
}

// Loads the shared insert source with count queued records from first on. It starts with a reset,
// so nothing of an earlier batch or record carries over and every setting must be given again.
void CopyRun::FillInsertSource(size_t first, size_t count) const {
    CArcDlgInsertSource& source = arcInsertSource();
    source.Reset();
    source.SetQuiet(true);
    source.SetKind(CArcDlgInsertSource::kRecords);
    source.SetMode(dialogMode_);
    source.SetSourceArchive(source_);
    // Field values are carried over only without dialogs. That matters for archives of different
    // structure, where arcCopyRecordFields would fail on a field the target lacks; arcCopyRecords
    // forces dialogs for them.
    source.SetCopyFieldValues(!(flags_ & kCopyWithDialogs));
    source.SetRecordsOnly((flags_ & kCopyRecordsOnly) != 0);
    source.SetCopyDocuments((flags_ & kCopyDocuments) && !(flags_ & kCopyRecordsOnly));
    source.SetDocumentsRoot(temporary_);
    source.SetContinueNumbering(true);
    for (size_t i = first; i < first + count && i < records_.size(); ++i) {
        source.AddFile(files_[i]);
        source.AddRecordNumber(records_[i]);
    }
    source.SetItemCount(static_cast<int>(source.RecordNumbers().size()));
}

// The record ids of the target's images table that pass the clause,
// highest first; false after a database error.
bool CopyRun::OpenTargetIds(const std::string& clause, HDBRECORDSET* rows) const {
    const std::string id = "[" + target_->GetFieldName(1, true) + "]";
    const std::string sql =
        "select " + id + " from [" + arcUtil().GetString(3500) + "] " + clause + " order by " + id + " desc";
    return dbOpenRecordset(rows, target_->Database(), sql.c_str(), 2, 640) == 0;
}

int CopyRun::LastTargetRecord() const {
    HDBRECORDSET rows = 0;
    int count = 0, last = 0;
    // The ids come highest first, so the first row holds the answer. An empty table skips the read
    // and leaves 0, which is a valid result and not an error.
    if (!OpenTargetIds("", &rows) || dbGetRecordCount(rows, &count) ||
        (count > 0 && dbGetField(rows, target_->GetFieldName(1, true).c_str(), &last)))
        last = -1;
    // The handle is 0 until the query opened, so this also releases a recordset whose count or
    // field could not be read.
    if (rows) dbCloseRecordset(rows);
    return last;
}

int CopyRun::CountTargetRecordsAbove(int id) const {
    HDBRECORDSET rows = 0;
    const std::string clause = "where [" + target_->GetFieldName(1, true) + "] > " + std::to_string(id);
    int count = 0;
    if (!OpenTargetIds(clause, &rows) || dbGetRecordCount(rows, &count)) count = -1;
    if (rows) dbCloseRecordset(rows);
    return count;
}

// Counts the rows above the highest id known before the insertion. With 120 as the highest and
// three records queued, ids 121 to 123 give 3 and the batch is complete; a count of 2 means it was
// cut short. This relies on new records getting ids above the existing ones.
bool CopyRun::InsertWithoutDialog() {
    // The pipeline stops between records at Escape without saying so: the
    // records made tell whether the whole batch was filed.
    const int before = LastTargetRecord();
    if (before < 0) {
        databaseFailed_ = true;
        return false;
    }
    FillInsertSource(0, records_.size());
    const int result = arcInsertRecord(target_, inserted_, nullptr, nullptr, false, false);
    const int made = CountTargetRecordsAbove(before);
    // A count of -1 after a database error must not lower the total; it also fails the comparison
    // below, as the batch is never empty here.
    if (made > 0) inserted_ += made;
    return result == 0 && made == static_cast<int>(records_.size());
}

// With kDialogFirst the whole batch goes through one InsertImage call; otherwise the source is
// refilled with a single record before each call.
void CopyRun::InsertWithDialogs() {
    // A dialog cancelled leaves its record out, as the user chose.
    if (dialogMode_ == CArcDlgInsertSource::kDialogFirst) {
        FillInsertSource(0, records_.size());
        target_->InsertImage(CArcDlgInsertSource::kNoBuffer, "", false, nullptr);
        return;
    }
    for (size_t i = 0; i < records_.size(); ++i) {
        FillInsertSource(i, 1);
        target_->InsertImage(CArcDlgInsertSource::kNoBuffer, "", false, nullptr);
    }
}

// Puts the source volume's own file at the top of the temporary folder. The volume's root is the
// part of the image path before the archive's folder: if that folder were "/X/", "/data/X/1/a.tif"
// would match at 5 and give "/data". The copy's result is not checked, so a volume without the
// file doesn't stop the run.
void CopyRun::CopyVolumeFile(const std::string& imagePath) const {
    if (imagePath.empty()) return;
    std::string image;
    if (CArcImgFiles::GetImageFile(&image, source_, records_.back(), 1, false) != 0) return;
    const std::string folder = "/" + arcUtil().Format(kArchiveFolderName, source_->ArchiveId().c_str()) + "/";
    const size_t at = image.find(folder);
    if (at == std::string::npos) return;
    const std::string name = arcUtil().GetString(kVolumeFileName);
    CopyFileA(CArcUtil::JoinPath(image.substr(0, at), name.c_str()).c_str(),
              CArcUtil::JoinPath(temporary_, name.c_str()).c_str(), FALSE);
}

// Escape is released first, since the insertion code itself stops on that key. The queue and the
// temporary folder are emptied whether or not the insertion succeeded, so a batch is never offered
// twice.
bool CopyRun::InsertBatch() {
    utlEatKeyEnd(VK_ESCAPE);
    arcUtil().CloseStatusWindow();
    if (records_.empty()) return true;
    if (firstBatch_) {
        // Must run before the queue is cleared, because the volume is found through the last
        // queued record.
        CopyVolumeFile(files_.back());
        firstBatch_ = false;
    }
    // With dialogs this stays true, so a record the user leaves out doesn't end the walk.
    bool filed = true;
    if (dialogMode_ == CArcDlgInsertSource::kNoDialog)
        filed = InsertWithoutDialog();
    else
        InsertWithDialogs();
    records_.clear();
    files_.clear();
    EmptyTemporaryFolder();
    result_ = filed ? 0 : -1;
    return filed;
}

}  // namespace arc_copy_records

// Returns 0 when the walk finished or nothing was selected, kCopyStructureDeclined or kCopyNoRoom
// when the user gave up at those questions, and -1 otherwise. Once the temporary folder exists,
// each way out deletes it.
int arcCopyRecords(CArcDoc* source, CArcDoc* target, int flags) {
    using namespace arc_copy_records;
    if (!source || !target || !source->Images() || !target->Database()) return -1;
    // A list of its own keeps the walk independent of changes to the selection while records are
    // copied.
    const std::vector<int> selected = source->Selection().Selected();
    if (selected.empty()) return 0;
    // Archives open in windows need the target's to show the new records.
    if (arcDocTemplate() && !CArcUtil::GetDocFrame(target)) return -1;
    arc::ResourceScope resources;
    CArcDlgInsertSource& insertSource = arcInsertSource();
    insertSource.Reset();
    insertSource.SetQuiet(true);
    if (arcCompareStructures(source, target) != 0) {
        if (arcMessageBox(kStructuresDifferText, nullptr, MB_YESNO | MB_ICONQUESTION, IDNO) != IDYES)
            return kCopyStructureDeclined;
        // The user fields don't match, so the values can't simply be carried over; dialogs take
        // the place of the field copy.
        flags = (flags & ~kCopySameStructure) | kCopyWithDialogs;
    }
    std::string temporary;
    if (!CArcUtil::MakeTempDirectory(&temporary)) return -1;
    if (!insertSource.EnsureScratchBuffer()) {
        OutOfMemoryError();
        CArcUtil::DeleteTree(temporary, false);
        return -1;
    }
    WORD mode = CArcDlgInsertSource::kNoDialog;
    if (flags & kCopyWithDialogs) {
        insertSource.SetMode(CArcDlgInsertSource::kDialogEach);
        // A single record needs no question: it takes the mode set just above, a dialog for each
        // record.
        const int asked = selected.size() > 1 ? insertSource.AskMode(true, target) : insertSource.Mode();
        if (asked < 0) {
            insertSource.Reset();
            CArcUtil::DeleteTree(temporary, false);
            return -1;
        }
        mode = static_cast<WORD>(asked);
    }
    int result = 0;
    CopyRun run(source, target, flags, temporary);
    {
        // The volume checks of the target measure the copied files.
        arcSetCopyingRecords(true);
        HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        result = run.Run(selected, mode);
        ::SetCursor(previous);
        // Run reports its failures through its result, so its early ends also come through here
        // and the flag doesn't stay set for later insertions.
        arcSetCopyingRecords(false);
    }
    arcUtil().CloseStatusWindow();
    // The insert source is shared and still refers to the source archive and to temporary files;
    // it must be cleared before those files go.
    insertSource.Reset();
    CArcUtil::DeleteTree(temporary, false);
    // Reported once, after the cursor, the status window and the temporary folder have been dealt
    // with.
    if (run.DatabaseFailed()) arcUtil().ReportDbError();
    return result;
}
