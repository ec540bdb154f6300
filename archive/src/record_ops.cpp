/*
 * Deletes a record with its files, or moves the files to another volume, asking the user where a
 * step is doubtful. A move runs in three calls: PrepareMove copies the files, UpdateLocation
 * points the row to the copies, and DeleteOriginals removes the old ones, so the row refers to
 * existing files throughout. The flags prepared_, skip_ and nothingToMove_ carry the outcome from
 * one call to the next. Answers are kept as flags in a CArcFileOpQuestions object, where a
 * standing answer spares later questions of the same sort.
 */
#include "record_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "document.h"
#include "question_box.h"
#include "record_files.h"
#include "thumbnails.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_record_ops {

namespace fs = std::filesystem;

// Copies a file and makes the copy durable before anything points to it.
bool durableCopy(const std::string& from, const std::string& to) {
    // Success depends on the copy and on the sync of its data; an existing target is overwritten.
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    // copy_file also copies the permissions, so the copy of a read-only original would be
    // read-only too.
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, ec);
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // The new name is stored in the directory, which needs a sync of its own to survive a crash.
    // This step is best effort and does not change the result.
    const int dir = ::open(fs::path(to).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return synced;
}

}  // namespace arc_record_ops

// True means that the operation may go on, with the answer left in the flags; false means cancel.
// After true, callers still have to test kSkipThis, because "no" also returns true.
bool CArcFileOpQuestions::Ask(int kind, const std::string& file, const std::string& record, long recordId) {
    // kSkipThis holds for one question only, so the previous record's answer must not leak into
    // this one.
    RemoveFlags(kSkipThis);
    if (kind < 1 || kind > 9) return false;
    // Unless the profile turns this question on, the answer is taken as "yes to all" and no box
    // appears.
    if (kind == 9 && !appGetProfileInt(arcUtil().GetString(4000).c_str(), arcUtil().GetString(4064).c_str(), 0, 3)) {
        RemoveFlags(kDeleteOldKeep);
        AddFlags(kDeleteOldDo);
        return true;
    }
    static const UINT kMessages[] = {0, 3956, 3957, 3958, 3959, 3960, 3975, 3979, 3980, 3982};
    // Both tables are indexed by kind, with slot 0 as filler. Kinds 2 and 7 share their flags, as
    // do 3 and 8, so a standing answer to one also settles the other.
    const uint32_t skipAll[] = {0, kVolumeSkip, kMissingSkip, kReadOnlySkip, kThumbLockSkip, kRowLockSkip, 0x10000,
                                kMissingSkip, kReadOnlySkip, kDeleteOldKeep};
    const uint32_t doAll[] = {0, kVolumeDo, kMissingDo, kReadOnlyDo, kThumbLockDo, kRowLockDo, 0x20000,
                              kMissingDo, kReadOnlyDo, kDeleteOldDo};
    const bool last = Has(kLastRecord);
    std::string text;
    if (kind == 4 || kind == 5) text = arcUtil().Format(kMessages[kind], record.c_str(), recordId);
    else if (kind == 9) text = arcUtil().Format(kMessages[kind], file.c_str(), record.c_str());
    else if (kind == 1 && last) text = arcUtil().GetString(kMessages[kind]);
    else if (kind == 1) text = arcUtil().Format(kMessages[kind], "", "", 0L);
    else if (kind == 6) text = arcUtil().GetString(kMessages[kind]);
    else text = arcUtil().Format(kMessages[kind], file.c_str(), record.c_str(), recordId);
    int answer = 0;
    // The box with the "to all" answers makes sense only while more records follow; the last
    // record gets a plain message box.
    const bool fiveAnswers = !last && kind != 4 && kind != 5 && kind != 6;
    if (fiveAnswers) {
        answer = arcQuestionBox(kind <= 3 ? 3821 : 3822, nullptr, 0, text.c_str(), 3);
    } else if (kind == 4 || kind == 5) {
        // The last record of an operation is skipped without asking.
        answer = last ? IDYES : arcMessageBox(0, text.c_str(), MB_YESNO | MB_ICONQUESTION, IDYES);
    } else {
        const UINT type = kind == 3 ? MB_YESNO | MB_ICONQUESTION
                          : kind == 7 ? MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2
                                      : MB_YESNOCANCEL | MB_ICONQUESTION;
        answer = arcMessageBox(0, text.c_str(), type, IDNO);
    }
    // For these kinds a plain yes or no is already a standing answer, as their box has no "to all"
    // buttons.
    const bool perRecordKind = kind == 4 || kind == 5 || kind == 6;
    switch (answer) {
        case IDYES:
            if (perRecordKind) {
                RemoveFlags(skipAll[kind]);
                AddFlags(doAll[kind]);
            }
            return true;
        case 10:  // yes to all
            RemoveFlags(skipAll[kind]);
            AddFlags(doAll[kind]);
            return true;
        case IDNO:
            if (perRecordKind) {
                RemoveFlags(doAll[kind]);
                AddFlags(skipAll[kind]);
            }
            AddFlags(kSkipThis);
            return true;
        case 11:  // no to all
            RemoveFlags(doAll[kind]);
            AddFlags(skipAll[kind] | kSkipThis);
            return true;
        default:  // cancel, or a box that could not show
            return false;
    }
}

// The document and the questions object are kept as pointers and used by the later calls, so both
// must outlive this object.
CArcRecordFileOp::CArcRecordFileOp(long recordId, CArcDoc* doc, CArcFileOpQuestions* questions, int64_t imageSize,
                                   int64_t documentsSize, bool sizesKnown, long volumeId)
    : recordId_(recordId), doc_(doc), questions_(questions), imageSize_(imageSize), documentsSize_(documentsSize),
      sizesKnown_(sizesKnown), volumeId_(volumeId) {}

// Makes the record the current row of the document's shared images recordset. ReadText and the
// edit, update and delete calls act on that row, so this has to succeed before them.
bool CArcRecordFileOp::FindRecord() {
    int found = 0;
    const std::string criteria = "[" + doc_->GetFieldName(1, true) + "] = " + std::to_string(recordId_);
    return dbFindFirst(doc_->Images(), criteria.c_str(), &found) == 0 && found;
}

std::string CArcRecordFileOp::ReadText(int field, size_t size) {
    // The buffer has one byte more than the read is told of, so the text stays terminated even
    // when the field fills it.
    std::string value(size + 1, '\0');
    const std::string column = doc_->GetFieldName(field, true);
    if (column.empty() || dbGetField(doc_->Images(), column.c_str(), value.data(), static_cast<int>(size))) return "";
    return value.c_str();
}

bool CArcRecordFileOp::DeleteImageFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    // False covers a file that was already gone as well as one that could not be removed; the
    // directories are then left alone.
    if (!std::filesystem::remove(path, ec)) return false;
    CArcUtil::RemoveEmptyDirChain(std::filesystem::path(path).parent_path().string(), true);
    return true;
}

// Removes the files directly inside the folder and leaves subdirectories. True says that the
// folder existed, not that each file could be removed.
bool CArcRecordFileOp::DeleteFolderFiles(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (!entry.is_directory(ec)) std::filesystem::remove(entry.path(), ec);
    CArcUtil::RemoveEmptyDirChain(folder, false);
    return true;
}

// Answers 1 when the record was deleted, 2 when it was not found or stays, -1 when the user ended
// the operation and -2 after a database error.
int CArcRecordFileOp::Delete() {
    using Q = CArcFileOpQuestions;
    if (!FindRecord()) return 2;
    const HDBRECORDSET images = doc_->Images();
    // The fields are read now because the row is gone by the time the files are dealt with.
    const std::string name = ReadText(10, 260), source = ReadText(12, 10), file = ReadText(3, 260);
    // The lock test: another user holds the row.
    const int edit = dbEditRec(images);
    if (edit == 3260 || edit == 3218) {
        if (questions_->Has(Q::kRowLockSkip | Q::kRowLockDo)) return 2;
        if (!questions_->Ask(5, "", name, recordId_) || questions_->Has(Q::kSkipThis)) return -1;
        return 2;
    }
    if (edit) {
        arcUtil().ReportDbError();
        return -2;
    }
    // The edit only tested the lock; it is cancelled so that the row is not held while questions
    // are open.
    dbCancelUpdate(images);
    // A record that names a source archive, or any record of an archive whose records carry an
    // archive id, loses only its rows; the files stay.
    bool keepFiles = !source.empty() || doc_->RecordsCarryArchiveId(), imageMissing = false;
    std::string imagePath;
    if (!keepFiles && !file.empty()) {
        // Mode 1 skips the write test, and with report off the questions below take the place of
        // the messages.
        const int located = CArcImgFiles::GetImageFile(&imagePath, doc_, recordId_, 1, false);
        if (located == -1100 || located == -1270 || located == -1) {
            // The files lie on a volume that is not here: the rows stay
            // unless the user says so for this record.
            if (questions_->Has(Q::kVolumeSkip)) return 2;
            if (!questions_->Has(Q::kVolumeDo)) {
                if (!questions_->Ask(1, file, name, recordId_)) return -1;
                if (questions_->Has(Q::kSkipThis)) return 2;
            }
            // The user agreed to delete the rows although the files cannot be reached, so the
            // files stay on their volume.
            keepFiles = true;
        } else if (located == -1201) {
            if (questions_->Has(Q::kMissingSkip)) return 2;
            if (!questions_->Has(Q::kMissingDo)) {
                if (!questions_->Ask(2, file, name, recordId_)) return -1;
                if (questions_->Has(Q::kSkipThis)) return 2;
            }
            imageMissing = true;
        }
    }
    std::string folder;
    if (!keepFiles) {
        std::string location;
        // This must run before the row is deleted, because the volume id is read from it. On
        // failure folder stays empty, and DeleteFolderFiles ignores an empty path.
        if (CArcImgFiles::HandleGetSafeVolLocation(&location, doc_, recordId_) == 0)
            folder = CArcUtil::JoinPath(location, CArcImgFiles::GetRecordFolder(doc_->ArchiveId(), doc_, recordId_, true).c_str());
    }
    // The rows go first: a record is never left pointing to removed files.
    const int n = static_cast<int>((recordId_ - 1) / kThumbsPerDatabase);
    bool thumbFound = false;
    // A missing thumbnail table or row is no error; the record is deleted all the same.
    if (doc_->OpenThumbnailTable(n) && arcFindThumbnailRow(doc_->ThumbnailRecordset(n), recordId_, &thumbFound) &&
        thumbFound)
        dbDeleteRec(doc_->ThumbnailRecordset(n));
    // The row is looked up again so that the delete hits this record, wherever the calls above
    // left the recordset.
    if (!FindRecord() || dbDeleteRec(images)) {
        arcUtil().ReportDbError();
        return -2;
    }
    if (!keepFiles) {
        DeleteFolderFiles(folder);
        // A file that cannot be removed is only reported; the rows are gone by then and the result
        // stays 1.
        if (!imageMissing && !imagePath.empty() && !DeleteImageFile(imagePath))
            arcMessageWithText(3961, imagePath, MB_ICONSTOP, IDOK);
    }
    return 1;
}

// Answers 0 when everything was copied, 2 when there is nothing to move, -1 on cancel or a failed
// copy and -2 on other failures. The row is not changed here.
int CArcRecordFileOp::PrepareMove(const std::string& target, long targetVolume, const std::string& targetVolumeName) {
    if (!FindRecord()) return -2;
    if (volumeId_ == targetVolume) {
        skip_ = true;
        return 2;
    }
    const std::string file = ReadText(3, 260);
    if (file.empty()) {
        skip_ = nothingToMove_ = true;
        return 2;
    }
    std::string location;
    if (CArcImgFiles::HandleGetSafeVolLocation(&location, doc_, recordId_) != 0) return -2;
    // The path below the volume is the same on both sides, so a move changes only the volume's
    // directory in front of it.
    const std::string relative = CArcImgFiles::GetRecordDirectory(doc_->ArchiveId(), doc_, recordId_, nullptr, true);
    const std::string folderName = arcUtil().Format(3728, static_cast<unsigned>(recordId_));
    const std::string oldDir = CArcUtil::JoinPath(location, relative.c_str());
    const std::string newDir = CArcUtil::JoinPath(target, relative.c_str());
    if (!CArcUtil::MakeDirectory(newDir)) {
        arcMessageWithText(3905, newDir, MB_ICONSTOP, IDOK);
        return -2;
    }
    oldImage_ = CArcUtil::JoinPath(oldDir, file.c_str());
    oldFolder_ = CArcUtil::JoinPath(oldDir, folderName.c_str());
    newImage_ = CArcUtil::JoinPath(newDir, file.c_str());
    std::error_code ec;
    if (!std::filesystem::exists(oldImage_, ec)) {
        // Nothing to copy: the record keeps its place.
        const std::string name = ReadText(10, 260);
        // Any answer but cancel leads to the same result, and an earlier standing answer about
        // missing files spares the question.
        if (!questions_->Has(CArcFileOpQuestions::kMissingSkip | CArcFileOpQuestions::kMissingDo) &&
            !questions_->Ask(7, oldImage_, name, recordId_))
            return -1;
        skip_ = nothingToMove_ = true;
        return 2;
    }
    if (!arc_record_ops::durableCopy(oldImage_, newImage_)) {
        arcMessageBox(0, arcUtil().Format(3799, oldImage_.c_str(), newImage_.c_str(), std::strerror(errno)).c_str(),
                      MB_ICONSTOP, IDOK);
        return -1;
    }
    if (std::filesystem::is_directory(oldFolder_, ec)) {
        const std::string newFolder = CArcUtil::JoinPath(newDir, folderName.c_str());
        CArcUtil::MakeDirectory(newFolder);
        for (const auto& entry : std::filesystem::directory_iterator(oldFolder_, ec))
            if (!entry.is_directory(ec) &&
                !arc_record_ops::durableCopy(entry.path().string(),
                                             CArcUtil::JoinPath(newFolder, entry.path().filename().c_str())))
                return -1;
    }
    newVolumeId_ = targetVolume;
    newVolumeName_ = targetVolumeName;
    // Set only after all copies succeeded; until then UpdateLocation and DeleteOriginals do
    // nothing.
    prepared_ = true;
    return 0;
}

bool CArcRecordFileOp::UpdateLocation() {
    if (!prepared_ || nothingToMove_) return true;
    if (!FindRecord()) return false;
    // Volume id, volume name and image path go into the row in one call, so they cannot disagree;
    // the null pointer ends the list.
    const int result =
        dbSetFields(doc_->Images(), 0, doc_->GetFieldName(2, true).c_str(), static_cast<int>(newVolumeId_),
                    doc_->GetFieldName(26, true).c_str(), newVolumeName_.c_str(), doc_->GetFieldName(25, true).c_str(),
                    newImage_.c_str(), nullptr);
    if (result == 3260 || result == 3218) {
        // Another user holds the row: the record stays where it is, its
        // copies go again.
        dbCancelUpdate(doc_->Images());
        std::error_code ec;
        std::filesystem::remove(newImage_, ec);
        // Keeps DeleteOriginals away from the old files, which the row still points to.
        skip_ = true;
        return true;
    }
    if (result) {
        dbCancelUpdate(doc_->Images());
        arcUtil().ReportDbError();
        return false;
    }
    volumeId_ = newVolumeId_;
    return true;
}

// Call this only after UpdateLocation returned true: a database error there does not set skip_, so
// it cannot be noticed here.
int CArcRecordFileOp::DeleteOriginals() {
    if (!prepared_ || skip_) return 0;
    if (!FindRecord()) return -2;
    if (!questions_->Has(CArcFileOpQuestions::kDeleteOldKeep | CArcFileOpQuestions::kDeleteOldDo)) {
        if (!questions_->Ask(9, ReadText(3, 260), ReadText(10, 260), recordId_)) {
            // A cancel becomes a standing "keep", so later records sharing these questions keep
            // their originals too.
            questions_->AddFlags(CArcFileOpQuestions::kDeleteOldKeep);
            return -1;
        }
        if (questions_->Has(CArcFileOpQuestions::kSkipThis)) return 0;
    }
    if (questions_->Has(CArcFileOpQuestions::kDeleteOldKeep)) return 0;
    // The folder lies inside the image's directory, so it is emptied first; removing the image
    // then checks that shared directory for emptiness.
    DeleteFolderFiles(oldFolder_);
    DeleteImageFile(oldImage_);
    return 0;
}
