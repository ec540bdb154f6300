/*
 * Puts files and open documents into the documents folder of an archive's current record and keeps
 * the record's count and size fields in step with that folder. A CArcDocFiles finds the volume's
 * directory, then the folder, and keeps both for the calls that follow, so one object serves one
 * record. Storing runs in a fixed order: measure, make room on the volume (which can move the
 * record and change the folder), settle the name, then write in place or through the vault. Finish
 * comes after the last store. The free functions propose names and extensions or wrap this
 * sequence for one file or spectrum.
 */
#include "attached_documents.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>

#include "archive/documents.h"
#include "document.h"
#include "hosa/commands.h"
#include "insert.h"
#include "macro_lines.h"
#include "open_documents.h"
#include "record_files.h"
#include "util.h"
#include "spectra_binding.h"
#include "texts.h"
#include "vault.h"
#include "zylbase/file_types.h"
#include "zylbase/operation_checks.h"
#include "zylmain/documents.h"

namespace fs = std::filesystem;

namespace arc_attached_documents {

constexpr UINT kReplaceQuestion = 3973;
constexpr UINT kVaultRefused = 3990;

// The text after the last separator of a path (either kind).
std::string lastName(const std::string& path) {
    // Both separators count, so "C:\in/a.txt" gives "a.txt". A path that ends in a separator gives
    // an empty name, which StoreDocument refuses.
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Writes one whole-number field of the current record with its own edit:
// 0 or the engine's error.
int writeCount(CArcDoc* doc, int field, int value) {
    // The column name is empty for a field this archive does not have, so callers check
    // FindFieldIndex first. The recordset must already stand on the record to change.
    const std::string column = doc->GetFieldName(field, true);
    return dbSetFields(doc->Images(), 0, column.c_str(), value, nullptr);
}

// Writes an open document to target; the document keeps its own path and
// modified state. A report becomes a container while the report module is
// there; when that fails, and for everything else, the document is saved
// as it is.
bool writeDocument(const ArcChosenDocument& document, const std::string& target) {
    constexpr int kReport = 13;
    const DWORD sub = static_cast<DWORD>(document.subDocument);
    char path[MAX_PATH] = {};
    // The path is read before anything is changed, because the document is renamed to target for
    // the save and has to get this path back. It is empty for a document that was never saved, and
    // such a report cannot take the container route, which copies from a file.
    docGetPathName(document.window, path, sizeof path, sub);
    if (document.type == kReport && arcBindReportModule() && path[0] &&
        arcReportCopyToContainer()(path, target.c_str()) != 0)
        return true;
    // The document's state is borrowed for one save: path and modified flag are set for target,
    // the save runs, and both are put back. Without the last two calls the user's document would
    // from then on belong to the copy in the archive.
    const BOOL modified = docIsModified(document.window, sub);
    docSetPathName(document.window, target.c_str(), sub);
    docSetModifiedFlag(document.window, TRUE, sub);
    docSave(document.window, FALSE, sub);
    docSetPathName(document.window, path, sub);
    docSetModifiedFlag(document.window, modified, sub);
    std::error_code error;
    // The save's own result is not used; success means that a regular file stands at target
    // afterwards.
    return fs::is_regular_file(target, error);
}

}  // namespace arc_attached_documents

CArcDocFiles::CArcDocFiles(CArcDoc* doc) : doc_(doc) {}

// Leaves root_ empty on every failure, so an old root cannot be taken for the current record's.
bool CArcDocFiles::GetDocumentRoot() {
    root_.clear();
    if (!doc_ || !doc_->Images() || doc_->RecordCount() < 1) return false;
    // The recordset can stand on another record than the current one after cache reads. It is
    // moved first because GetCurrentRecordId(0) reads the id from wherever the recordset stands.
    if (dbMoveTo(doc_->Images(), doc_->CurrentPosition()) != 0) {
        arcUtil().ReportDbError();
        return false;
    }
    const int recordId = doc_->GetCurrentRecordId(0);
    if (recordId < 1) return false;
    // A record without a known volume gets the one new files go to.
    if (CArcImgFiles::GetVolumeIDFromRec(doc_, recordId) < 0) {
        // The three results are not used further: only the answer 1 counts here, and the location
        // is read afresh for the record below.
        std::string directory;
        int32_t volumeId = -1;
        std::string volumeName;
        if (doc_->Volumes().ChooseInsertVolume(doc_, &directory, 0, true, &volumeId, &volumeName) != 1) return false;
    }
    std::string location;
    if (CArcImgFiles::HandleGetSafeVolLocation(&location, doc_, recordId) != 0 || location.empty()) return false;
    root_ = location;
    return true;
}

// Relies on GetDocumentRoot having moved the recordset to the current record before the id is read
// again. The folder found need not exist on disk yet; the storing methods create it.
bool CArcDocFiles::FindDocumentsFolder() {
    folder_.clear();
    if (!GetDocumentRoot()) return false;
    return arcRecordDocumentsFolder(doc_, doc_->GetCurrentRecordId(0), &folder_);
}

bool CArcDocFiles::MakeRoomFor(uintmax_t bytes) {
    // The record's files as a whole must fit its volume: the image, the
    // documents there now and the new one.
    const HDBRECORDSET images = doc_->Images();
    // Stays 0 when the archive has no field 15, so the image then adds nothing to the sum.
    int imageSize = 0;
    if (dbMoveTo(images, doc_->CurrentPosition()) != 0 ||
        (doc_->FindFieldIndex(15) >= 0 &&
         dbGetField(images, doc_->GetFieldName(15, true).c_str(), &imageSize) != 0)) {
        arcUtil().ReportDbError();
        return false;
    }
    int count = 0;
    int64_t documents = 0;
    std::error_code error;
    // A folder that does not exist yet counts as 0 bytes, while one that exists but cannot be read
    // stops the store.
    if (fs::is_directory(folder_, error) && !arcCountFolderFiles(folder_, &count, &documents)) return false;
    // A negative image size counts as 0. For example, an image of 500000 bytes, documents of
    // 200000 and a new file of 100000 need 800000 on the volume.
    const int64_t needed = std::max(imageSize, 0) + documents + static_cast<int64_t>(bytes);
    // Goes in as the present root and comes back as the directory of the chosen volume; an
    // unchanged value means that the record stays where it is.
    std::string target = root_;
    int32_t volumeId = -1;
    if (doc_->Volumes().ChooseTargetVolume(&target, needed, doc_, true, -1, &volumeId) != 1) return false;
    if (target == root_) return true;
    // Another volume takes the record: its files move there first (the
    // record alone is selected for the move), and the documents folder
    // follows them.
    doc_->SelectRecords(doc_->CurrentPosition(), true, true);
    // FindDocumentsFolder sets root_ and folder_ anew after the move. Callers must therefore build
    // their target path after this method, not before it.
    return doc_->Selection().MoveFiles(target) == 1 && FindDocumentsFolder();
}

// An open document has no dependable size on disk, since it may be unsaved or changed, so it is
// written once as a trial. StoreDocument writes it a second time at its real place.
bool CArcDocFiles::MeasureDocument(const ArcChosenDocument& document, const std::string& fileName, uintmax_t* bytes) {
    std::string folder;
    if (!CArcUtil::MakeTempDirectory(&folder)) return false;
    const std::string trial = CArcUtil::JoinPath(folder, fileName.c_str());
    std::error_code error;
    // A leftover of the same name would make writeDocument report success, since it only looks
    // whether a file is there.
    fs::remove(trial, error);
    const bool written = arc_attached_documents::writeDocument(document, trial);
    *bytes = written ? fs::file_size(trial, error) : 0;
    // Decided before the trial file is removed, because that call overwrites error. A failed
    // file_size also shows up here, through error.
    const bool measured = written && !error;
    fs::remove(trial, error);
    return measured;
}

// No is the default button, so confirming without reading does not replace the file.
bool CArcDocFiles::MayWrite(const std::string& target) {
    std::error_code error;
    if (!fs::exists(target, error)) return true;
    return arcMessageWithText(arc_attached_documents::kReplaceQuestion, arc_attached_documents::lastName(target),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == IDYES;
}

// The folder is looked up only once per object; a later change of the current record would not be
// noticed. Nothing is recorded or written to the record's fields on failure, and the caller ends
// with Finish.
int CArcDocFiles::AttachFile(const std::string& path) {
    using namespace arc_attached_documents;
    if (folder_.empty() && !FindDocumentsFolder()) return 0;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return 0;
    const std::string name = lastName(path);
    const std::string target = CArcUtil::JoinPath(folder_, name.c_str());
    // A file of the folder itself is attached already.
    if (fs::equivalent(path, target, error)) return 1;
    // file_size sets error anew, so whatever the comparison above left there does not matter.
    const uintmax_t size = fs::file_size(path, error);
    if (error || !MakeRoomFor(size)) return 0;
    // The room check may have moved the record to another volume.
    const std::string placed = CArcUtil::JoinPath(folder_, name.c_str());
    if (!MayWrite(placed)) return 0;
    fs::create_directories(folder_, error);
    // The copy goes to the path PlaceFile hands in, which under vault security can be a
    // checked-out local file instead of placed.
    if (!PlaceFile(placed, [&](const std::string& at) { return arcCopyFileByHook(path, at, false); })) return 0;
    tagHOSACMD info{};
    // Recorded only after a successful copy, and with the source path, which is what the macro
    // form of the command takes.
    if (HOSAGetOnCommandInfo(3467, &info)) arcRecordCommand(3467, {path});
    return 1;
}

// Settles the name in steps: directories are cut off, a missing extension is added, and with
// freeName a number is added if the name is taken.
int CArcDocFiles::StoreDocument(const ArcChosenDocument& document, const std::string& name, bool freeName) {
    if (folder_.empty() && !FindDocumentsFolder()) return 0;
    std::string fileName = arc_attached_documents::lastName(name);
    if (fileName.empty()) return 0;
    // Any dot counts as an extension: for a text, "notes" becomes "notes.txt" but "notes.v2" stays
    // as typed.
    if (fileName.find('.') == std::string::npos) fileName += arcDefaultDocumentExtension(doc_, document.type);
    uintmax_t size = 0;
    if (!MeasureDocument(document, fileName, &size) || !MakeRoomFor(size)) return 0;
    std::error_code error;
    fs::create_directories(folder_, error);
    // Searched only now, because MakeRoomFor may have changed folder_ and the name has to be free
    // in the final one. The question of MayWrite is then not needed.
    if (freeName) fileName = arcFreeDocumentName(folder_, fileName);
    const std::string target = CArcUtil::JoinPath(folder_, fileName.c_str());
    if (!freeName && !MayWrite(target)) return 0;
    if (!PlaceFile(target, [&](const std::string& at) { return arc_attached_documents::writeDocument(document, at); }))
        return 0;
    // An image learns the record and the name under which it is kept.
    if (document.type == DOCTYPE_VIEWPORT)
        arcWriteDatabaseLink(static_cast<WORD>(document.subDocument), doc_, doc_->GetCurrentRecordId(1), 1,
                             fileName.c_str());
    return 1;
}

// write gets the path to fill and reports success. A failed write is not announced here; only
// refusals of the vault bring a message.
bool CArcDocFiles::PlaceFile(const std::string& target, const std::function<bool(const std::string&)>& write) {
    if (!arcIsFdaSecurity()) return write(target);
    std::string local;
    if (arcCheckOutFile(target, &local) != 0) {
        arcMessageWithText(arc_attached_documents::kVaultRefused, target, MB_ICONSTOP, IDOK);
        return false;
    }
    if (!write(local)) {
        // A checked-out copy that could not be written is given up again, so the file does not
        // stay checked out.
        if (local != target) arcVaultUndoCheckOut(target, local, true);
        return false;
    }
    if (arcCheckInFile(target, local) != 0) {
        arcMessageWithText(arc_attached_documents::kVaultRefused, target, MB_ICONSTOP, IDOK);
        return false;
    }
    return true;
}

// Having nothing to update counts as success; false is kept for database errors, which have been
// reported by then.
bool CArcDocFiles::UpdateRecordAttributes() {
    using namespace arc_attached_documents;
    if (!doc_ || doc_->IsReadOnly() || doc_->FindFieldIndex(11) < 0 || folder_.empty()) return true;
    int count = 0;
    int64_t bytes = 0;
    std::error_code error;
    if (!fs::is_directory(folder_, error) || !arcCountFolderFiles(folder_, &count, &bytes)) return true;
    const HDBRECORDSET images = doc_->Images();
    int result = dbMoveTo(images, doc_->CurrentPosition());
    if (!result) result = writeCount(doc_, 11, static_cast<uint16_t>(count));
    if (!result && doc_->FindFieldIndex(16) >= 0)
        result = writeCount(doc_, 16, static_cast<int>(std::min<int64_t>(bytes, std::numeric_limits<int>::max())));
    if (result) {
        arcUtil().ReportDbError();
        return false;
    }
    // The cached row still shows the old numbers. It is read again only if the record lies in the
    // window: position 150 with a top of 144 is row 6. CacheReadRow reads where the recordset
    // stands, which is still the record moved to above.
    const int row = doc_->CurrentPosition() - doc_->CacheTop();
    if (row >= 0 && row < doc_->CachedRows()) doc_->CacheReadRow(row);
    return true;
}

// Also fit to be called after a failed store, as the callers below do: the fields are then simply
// counted again.
void CArcDocFiles::Finish() {
    UpdateRecordAttributes();
    if (!doc_) return;
    if (arcIsFdaSecurity()) {
        // Taken from the cache, which gives -1 for a record outside the window; no check-in is
        // made then.
        const int recordId = doc_->GetCurrentRecordId(1);
        if (recordId > 0) arcCheckInRecordData(recordId, "automatic update of document attributes");
    }
    doc_->UpdateAllViews(nullptr, 3);
}

bool arcCountFolderFiles(const std::string& folder, int* count, int64_t* bytes) {
    *count = 0;
    *bytes = 0;
    std::error_code error;
    // With the error code a folder that cannot be opened gives false instead of an exception, and
    // both results stay 0.
    fs::directory_iterator entries(folder, error);
    if (error) return false;
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_regular_file(error)) continue;
        ++*count;
        *bytes += static_cast<int64_t>(entry.file_size(error));
    }
    return true;
}

// More than a lookup: it moves the recordset, and for a record without a volume it goes through
// the choice of one.
bool arcCurrentDocumentsFolder(CArcDoc* doc, std::string* folder) {
    CArcDocFiles files(doc);
    if (!files.FindDocumentsFolder()) return false;
    *folder = files.Folder();
    return true;
}

// Unlike Finish this neither checks the record in nor updates the views.
bool arcUpdateDocumentAttributes(CArcDoc* doc) {
    CArcDocFiles files(doc);
    return files.FindDocumentsFolder() && files.UpdateRecordAttributes();
}

// With the title "a.b", no extension, the default ".txt" and index 2 the result is "a_b [2].txt".
// The unsigned cast in the character test keeps letters above 0x7F, which would be negative as
// plain char and be replaced.
std::string arcProposedDocumentName(const std::string& fileTitle, const std::string& extension,
                                    const std::string& defaultExtension, uint16_t index) {
    std::string title = fileTitle;
    // A name of the folder, never a path: separators and characters file
    // systems refuse become "_", and so does every ".".
    for (char& c : title)
        if (c == '.' || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    if (title.empty()) title = "_";
    std::string name = title;
    if (index != 0) name += " [" + std::to_string(index) + "]";
    return name + (extension.empty() ? defaultExtension : extension);
}

std::string arcDefaultDocumentExtension(int type, WORD imageFileType) {
    constexpr int kImage = 0;
    constexpr DWORD kInsertionTypes = 0x3000001;
    switch (type) {
        case kImage: {
            // An unknown file type and one without an extension both give "", which the overload
            // for an archive turns into ".tif".
            const tagSYSFILETYPEINFO* info = sysGetFileTypeInfo(imageFileType, kInsertionTypes);
            return info && info->pszExtension ? info->pszExtension : "";
        }
        case 1: return ".txt";
        case 2:
            switch (optObjectGetSet(kArcSheetSaveFormat, FALSE, 0)) {
                case 1: return ".xls";
                case 2: return ".wk3";
                case 3:
                case 4: return ".txt";
                default: return ".zfs";
            }
        case 3: return ".zfd";
        case 4: return ".msa";  // the spectrum module's own file type
        case 13: return ".zrc";
        default: return "";
    }
}

// Without an archive the file type passed on is 0.
std::string arcDefaultDocumentExtension(CArcDoc* doc, int type) {
    std::string extension = arcDefaultDocumentExtension(type, doc ? doc->Settings().GetColumn3681() : 0);
    if (extension.empty()) {
        // An image type the archive cannot name: TIFF, after telling so.
        arcMessageBox(3966, nullptr, MB_ICONSTOP, IDOK);
        extension = ".tif";
    }
    return extension;
}

std::string arcProposedDocumentName(CArcDoc* doc, const ArcChosenDocument& document) {
    constexpr int kText = 1, kSpectrum = 4, kReport = 13;
    char path[MAX_PATH] = {};
    docGetPathName(document.window, path, sizeof path, static_cast<DWORD>(document.subDocument));
    // A saved document is named after its file, an unsaved one after its window title.
    std::string title = path[0] ? fs::path(path).stem().string() : document.title;
    std::string extension = path[0] ? fs::path(path).extension().string() : "";
    // The title of an unsaved text can itself look like a file name: "notes.txt" is cut to
    // "notes", or its dot would turn into "_".
    if (!path[0] && document.type == kText) title = fs::path(title).stem().string();
    // The default extension for spectra applies, whatever file the spectrum came from.
    if (document.type == kSpectrum) extension.clear();
    if (document.type == kReport) {
        // Reports are stored as containers, so "~$plan.zrd" loses its prefix and is proposed as
        // "plan.zrc"; ".zrt" becomes ".ztc" in the same way.
        if (title.rfind("~$", 0) == 0) title.erase(0, 2);
        if (extension == ".zrd" || extension == ".zrc") extension = ".zrc";
        if (extension == ".zrt" || extension == ".ztc") extension = ".ztc";
    }
    return arcProposedDocumentName(title, extension, arcDefaultDocumentExtension(doc, document.type), document.index);
}

// If "scan.txt" is taken, "scan1.txt" is tried, then "scan2.txt" and so on. The name is not
// reserved, so it should be used at once.
std::string arcFreeDocumentName(const std::string& folder, const std::string& name) {
    std::error_code error;
    if (!fs::exists(CArcUtil::JoinPath(folder, name.c_str()), error)) return name;
    const size_t dot = name.rfind('.');
    // A name without a dot, or with its only dot in front, is all title: ".txt" becomes ".txt1".
    const std::string title = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = title.size() == name.size() ? "" : name.substr(dot);
    for (unsigned n = 1;; ++n) {
        const std::string candidate = title + std::to_string(n) + extension;
        if (!fs::exists(CArcUtil::JoinPath(folder, candidate.c_str()), error)) return candidate;
    }
}

// Returns 0 when the file is in the record's folder, also if it was there before, and -1
// otherwise. The record found stays the current one of the active archive.
int dbInsertDocumentFile(const char* path, int recordId) {
    CArcDoc* doc = CArcUtil::GetValidActiveDoc();
    if (!doc || !path || recordId < 1 || !doc->Images() || doc->IsReadOnly()) return -1;
    const std::string where = "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(recordId);
    if (doc->GotoRecord(where) != 1) return -1;
    CArcDocFiles files(doc);
    if (!files.FindDocumentsFolder()) return -1;
    const int attached = files.AttachFile(path);
    files.Finish();
    return attached == 1 ? 0 : -1;
}

// The index stays 0, so the proposed name carries no " [n]". The free name means an earlier
// spectrum of that name is kept and no question is asked.
int arcAttachSpectrumDocument(CArcDoc* doc, int slot) {
    constexpr int kSpectrum = 4;
    ArcChosenDocument document;
    document.window = docGetFirstWindow(kSpectrum);
    if (!document.window || !doc) return 0;
    document.type = kSpectrum;
    document.subDocument = slot;
    char title[MAX_PATH] = {};
    docGetTitle(document.window, title, sizeof title, static_cast<DWORD>(slot));
    document.title = title;
    CArcDocFiles files(doc);
    const int stored = files.StoreDocument(document, arcProposedDocumentName(doc, document), true);
    files.Finish();
    return stored;
}
