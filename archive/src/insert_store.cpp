// Placing a new record's files: the image file re-saved in the archive's
// format or copied as it is, and the attached documents of a source record.
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "document.h"
#include "folder_size.h"
#include "insert.h"
#include "insert_job.h"
#include "insert_source.h"
#include "load_guard.h"
#include "record_files.h"
#include "util.h"
#include "zylbase/file_option_sets.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

namespace arc_insert_store {

// Compares only the tail and ignores case: "scan.TIF" matches ".tif" through its last four
// characters. A path shorter than the extension never matches.
bool hasExtension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, extension) == 0;
}

// Sets the options of the pushed set for the target's format; the value
// imgSave takes: the TIFF compression code, else the quality.
int chooseSaveOptions(const std::string& path, int compressionSetting, int quality) {
    if (hasExtension(path, ".tif") || hasExtension(path, ".tiff")) {
        // Setting 1 selects JPEG and 3 lossless; every other value, 0 and 2 included, stores the
        // TIFF uncompressed. The quality matters only for JPEG.
        int code = TIF_COMPRESSION_NONE;
        if (compressionSetting == 1) {
            code = TIF_COMPRESSION_JPEG;
            tifSetJpegQuality(quality);
        } else if (compressionSetting == 3) {
            code = TIF_COMPRESSION_LOSSLESS;
        }
        tifSetCompression(code);
        return code;
    }
    if (hasExtension(path, ".jpg") || hasExtension(path, ".jpeg"))
        jpgSetQuality(quality);
    else if (hasExtension(path, ".cmp"))
        cmpSetQuality(quality);
    else if (hasExtension(path, ".j2k") || hasExtension(path, ".jp2")) {
        j2kSetCompressionControl(8);
        j2kSetCompressionControlValue(quality);
    }
    // A format without a branch above changes no option and simply passes the quality on to
    // imgSave.
    return quality;
}

// The new record's name as text (empty when it has none).
std::string recordName(const CArcInsertJob& job) {
    // The archive may have no such field, or the job may carry fewer values than the archive has
    // fields; both give an empty name, which leaves the image's title alone.
    const int index = job.archive->FindFieldIndex(10);
    std::string name;
    if (index >= 0 && index < static_cast<int>(job.fieldValues.size()))
        arcUtil().FormatFieldValue(DB_TEXT, job.fieldValues[static_cast<size_t>(index)], &name, 0);
    return name;
}

// Works on the job's own image buffer instead of a copy, so the title and file name are read first
// and put back after saving, whether the save worked or not.
bool resaveImage(CArcInsertJob& job) {
    CArcDoc* doc = job.archive;
    char title[260] = {}, fileName[129] = {};
    imgGetPropStr(job.imageBuffer, 1, title, sizeof title);
    imgGetFileName(job.imageBuffer, fileName, sizeof fileName);
    // Must exist before imgSave, since its save hook acts on the event of that call. It lives to
    // the end of the function, so the host settings it changes stay in force until the buffer is
    // restored.
    CArcLoadGuard guard(doc, CArcLoadGuard::kSave);
    // The saved file carries the record's name as its title when the
    // archive makes names titles.
    if (const std::string name = recordName(job); doc->Settings().GetNameBecomesTitle() && !name.empty())
        imgSetPropStr(job.imageBuffer, 1, name.c_str());
    // Push and pop must stay paired: chooseSaveOptions changes the current option set, and a
    // return between the two would leave this archive's compression and quality in force for later
    // saves.
    foptPushAndSetAllOptions("SaveOptionsDB", 1);
    const int code =
        chooseSaveOptions(job.targetFilePath, doc->Settings().GetColumn3682(), doc->Settings().GetColumn3683());
    const bool saved = imgSave(job.imageBuffer, job.targetFilePath.c_str(), code);
    foptPopOptions();
    imgSetFileName(job.imageBuffer, fileName);
    imgSetPropStr(job.imageBuffer, 1, title);
    // Written last and only after a successful save. It replaces any link in the buffer with one
    // to the new record, whose number comes from the job and not from the archive's current
    // position.
    if (saved) arcWriteDatabaseLink(job.imageBuffer, doc, job.recordNumber, 0, "");
    return saved;
}

// Writes the stored file's size into the record's file-size field; a
// database error is reported but does not fail the record.
void writeFileSize(CArcDoc* doc, int record, const std::string& path) {
    const std::string column = doc->GetFieldName(15, true);
    struct stat st {};
    // An archive without the size field, or a file that can't be examined, is passed over in
    // silence.
    if (column.empty() || ::stat(path.c_str(), &st) != 0) return;
    // With a key field called ID and record 42 this gives "[ID] = 42".
    const std::string where = "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(record);
    int found = 0;
    const HDBRECORDSET images = doc->Images();
    int result = dbFindFirst(images, where.c_str(), &found);
    if (!result && found) {
        // Each step runs only if the one before it returned 0. After a failure the update is
        // cancelled, so the record set isn't left in edit mode.
        result = dbEditRec(images);
        if (!result) result = dbSetField(images, column.c_str(), static_cast<int>(st.st_size));
        if (!result) result = dbUpdateRec(images);
        if (result) dbCancelUpdate(images);
    }
    if (result) arcUtil().ReportDbError();
}

// The bytes of the documents in a folder; 0 when it cannot be read.
int64_t folderFilesSize(const std::string& folder) {
    // Stays 0 when the folder can't be measured.
    uint64_t bytes = 0;
    return CArcFolderSize(folder).GetSizeBytes(&bytes) ? static_cast<int64_t>(bytes) : 0;
}

}  // namespace arc_insert_store

int CArcInsertJob::StoreImageFile() {
    using namespace arc_insert_store;
    // Copying needs a source path and no request to resave; in every other case the file is
    // written from the image buffer.
    const bool copy = copySourceFile && !resave && !sourceFilePath.empty();
    const bool stored = copy ? arcCopyFileByHook(sourceFilePath, targetFilePath, true) : resaveImage(*this);
    if (!stored) {
        // The message depends on the route taken: 3930 for a failed copy, 3929 for a failed save.
        arcMessageBox(copy ? 3930 : 3929, nullptr, MB_ICONSTOP, IDOK);
        return -1;
    }
    struct stat st {};
    // Adds write permission for the owner and keeps the other bits, so a copy with mode 0444
    // becomes 0644. A failure here doesn't fail the record.
    if (::stat(targetFilePath.c_str(), &st) == 0) ::chmod(targetFilePath.c_str(), st.st_mode | S_IWUSR);
    writeFileSize(archive, recordNumber, targetFilePath);
    return 0;
}

int CArcInsertJob::CopyDocuments() {
    using namespace arc_insert_store;
    CArcDlgInsertSource& source = arcInsertSource();
    CArcDoc* sourceArchive = source.SourceArchive();
    // Answers 1 both when there is nothing to copy and when all went well; 0 is kept for real
    // failures. Items that don't come from an archive record end here.
    if (!sourceArchive || sourceRecord < 0) return 1;
    const std::string from = CArcUtil::JoinPath(
        source.DocumentsRoot(),
        CArcImgFiles::GetRecordFolder(sourceArchive->ArchiveId(), sourceArchive, sourceRecord, true).c_str());
    struct stat st {};
    // A source record without a document folder is normal, and no empty folder is made for the new
    // record.
    if (::stat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 1;
    const std::string to = CArcUtil::JoinPath(
        baseDirectory, CArcImgFiles::GetRecordFolder(archive->ArchiveId(), archive, recordNumber, true).c_str());
    if (!CArcUtil::MakeDirectory(to)) return 0;
    const int count = CArcUtil::CopyFolderFiles(from, to);
    // A negative count means the copy failed, while 0 means an empty folder, for which the
    // record's fields are left as they are.
    if (count < 0) return 0;
    if (count > 0) {
        const std::string where = "[" + archive->GetFieldName(1, true) + "] = " + std::to_string(recordNumber);
        const HDBRECORDSET images = archive->Images();
        int found = 0;
        int result = dbFindFirst(images, where.c_str(), &found);
        if (!result && found) {
            result = dbEditRec(images);
            if (!result) result = dbSetField(images, archive->GetFieldName(11, true).c_str(), count);
            // Measures the target folder after the copy, so the stored size describes what the new
            // record really holds.
            if (!result)
                result =
                    dbSetField(images, archive->GetFieldName(16, true).c_str(), static_cast<int>(folderFilesSize(to)));
            if (!result) result = dbUpdateRec(images);
            if (result) dbCancelUpdate(images);
        }
        // Unlike in writeFileSize, a database error fails the call. The files already copied stay
        // in the target folder.
        if (result) {
            arcUtil().ReportDbError();
            return 0;
        }
    }
    return 1;
}
