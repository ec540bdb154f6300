// Writing the selected records' image files and documents into a folder.
#include "export_records.h"

#include <filesystem>

#include "busy_scope.h"
#include "copy_image_file.h"
#include "document.h"
#include "open_documents.h"
#include "record_files.h"
#include "util.h"
#include "win/user.h"
#include "zylbase/image_events.h"
#include "zylutil/keys.h"

namespace fs = std::filesystem;

namespace arc_export {

// A dot counts only after the last separator: "scan.tar.gz" gives ".gz", while "a.b/scan" gives an
// empty text.
std::string extensionOf(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot);
}

// The type is tested by asking docIsImageFile about a made-up name, so "tif" is tried as
// "dummy.tif". A type it does not accept becomes empty, which exportRecord takes as keeping each
// file's own extension.
std::string chosenImageType(const std::string& imageType) {
    if (imageType.empty()) return {};
    const std::string type = imageType[0] == '.' ? imageType : "." + imageType;
    return docIsImageFile(("dummy" + type).c_str(), 0, 0x2000001) ? type : std::string();
}

// One plain file is enough. An unreadable folder or one holding only subfolders gives false, so no
// empty target folder is made for it.
bool folderHasFiles(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (!entry.is_directory(ec)) return true;
    return false;
}

// Copies one image file, asking after a failure: true to go on with the
// record, false when the user chose Abort.
bool copyImageAsking(const std::string& source, const std::string& target, unsigned settings) {
    while (!arcCopyImageFile(source, target, settings)) {
        const std::string text = arcUtil().GetString(4181) + "\n" + source;
        const int answer =
            arcMessageBox(0, text.c_str(), MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON3, IDIGNORE);
        if (answer == IDABORT) return false;
        // Any answer but Abort and Retry skips this file and still returns true, so the record's
        // documents are exported all the same.
        if (answer != IDRETRY) return true;
    }
    return true;
}

// The record's values the export needs, read where the images recordset
// stands: false at a database error.
bool readRecord(CArcDoc* doc, int position, std::string* imageFile, std::string* name, int* id) {
    const HDBRECORDSET rows = doc->Images();
    char file[261] = {}, recordName[261] = {};
    if (dbMoveTo(rows, position) || dbGetField(rows, doc->GetFieldName(1, true).c_str(), id)) return false;
    // Null is tested first because a record without an image file is valid and leaves the text
    // empty; only a failed read of a filled column is an error.
    if (dbIsNullValue(rows, doc->GetFieldName(3, true).c_str()) != 1 &&
        dbGetField(rows, doc->GetFieldName(3, true).c_str(), file, sizeof file))
        return false;
    if (dbIsNullValue(rows, doc->GetFieldName(10, true).c_str()) != 1 &&
        dbGetField(rows, doc->GetFieldName(10, true).c_str(), recordName, sizeof recordName))
        return false;
    *imageFile = file;
    *name = recordName;
    return true;
}

// Exports one record: false when the user aborted.
bool exportRecord(CArcDoc* doc, const std::string& target, bool includeDocuments, const std::string& type,
                  unsigned settings, const std::string& imageFile, const std::string& recordName, int id) {
    const std::string name = arcSanitisedRecordName(recordName, id);
    std::string source;
    // When the image file cannot be had, the record is not given up: it goes on without extension,
    // and its documents may still be written.
    const bool hasImage = !imageFile.empty() && CArcImgFiles::GetImageFile(&source, doc, id, 1, true) == 0;
    const std::string extension = hasImage ? (type.empty() ? extensionOf(source) : type) : std::string();
    const std::string path = arcUnusedTargetPath(target, name, extension);
    if (hasImage && !copyImageAsking(source, path, settings)) return false;
    std::string documents;
    if (!includeDocuments || !arcRecordDocumentsFolder(doc, id, &documents) || !folderHasFiles(documents)) return true;
    std::error_code ec;
    // The documents folder takes the image's unused name without the extension, counter included,
    // so both stay recognisable as a pair: "Plan 1.tif" goes with "Plan 1".
    std::string folder = path.substr(0, path.size() - extension.size());
    // symlink_status does not follow links, so even a dangling link counts as taken. The way out
    // is the full file name with an underscore, such as "Plan 1.tif_".
    if (fs::exists(fs::symlink_status(folder, ec))) folder = path + "_";
    // create_directories also returns false for a folder that is already there, so is_directory
    // decides whether this is a failure.
    if (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec)) {
        arcUtil().MessageWithName(4181, folder, MB_OK | MB_ICONEXCLAMATION);
        // Trouble with the documents is reported but does not end the run; false is kept for the
        // user's Abort.
        return true;
    }
    if (CArcUtil::CopyFolderFilesConverted(documents, folder, type) < 0)
        arcUtil().MessageWithName(4181, documents, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

}  // namespace arc_export

bool arcExportRecords(CArcDoc* doc, const std::string& target, bool includeDocuments, const std::string& imageType,
                      unsigned settings, ArcExportEnd* end) {
    using namespace arc_export;
    ArcExportEnd reached = ArcExportEnd::Nothing;
    // A missing archive or recordset is treated like an empty selection, and the run ends as
    // Nothing.
    const std::vector<int> selected = doc && doc->Images() ? doc->Selection().Selected() : std::vector<int>();
    if (!selected.empty()) {
        reached = ArcExportEnd::Complete;
        const std::string type = chosenImageType(imageType);
        arc::WaitCursor wait;
        CUtlEatKey escape(VK_ESCAPE);
        arc::StatusProgress progress;
        for (size_t i = 0; i < selected.size(); ++i) {
            // Esc is looked at between records, so a record already begun is finished first.
            if (utlKeyPressed(VK_ESCAPE)) {
                reached = ArcExportEnd::Escaped;
                break;
            }
            std::string imageFile, name;
            int id = -1;
            if (!readRecord(doc, selected[i], &imageFile, &name, &id)) {
                arcUtil().ReportDbError();
                reached = ArcExportEnd::DatabaseError;
                break;
            }
            if (!exportRecord(doc, target, includeDocuments, type, settings, imageFile, name, id)) {
                reached = ArcExportEnd::Aborted;
                break;
            }
            statusSetProgress(static_cast<DWORD>(i + 1), static_cast<DWORD>(selected.size()));
        }
    }
    // Each way out of the loop passes here, so the caller learns the reason for every early end.
    // Files written before it stay in the target folder.
    if (end) *end = reached;
    return reached == ArcExportEnd::Complete;
}
