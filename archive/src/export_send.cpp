// Preparing the selected records' files for the host's send event: copies
// in a folder of this user's alone, under the export's sanitised names,
// converted by the modules that own their types into the types the request
// names per file group, removed at the next send and when the module ends.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <afx/winapp.h>

#include "busy_scope.h"
#include "copy_image_file.h"
#include "document.h"
#include "export_records.h"
#include "hosa/hooks.h"
#include "main_window.h"
#include "open_documents.h"
#include "record_files.h"
#include "spectra_binding.h"
#include "util.h"
#include "zylbase/file_types.h"
#include "zylbase/image_events.h"
#include "zylbase/status.h"
#include "zylmain/documents.h"
#include "zylutil/keys.h"
#include "zylutil/messages.h"

namespace fs = std::filesystem;

namespace arc_export_send {

HHOSAHOOK g_hook = nullptr;

// File groups with a target extension of their own.
constexpr int kImageGroup = 0, kTableGroup = 2, kDiagramGroup = 3, kSpectrumGroup = 4;
// Message of the files that went as they are.
constexpr UINT kSentUnconverted = 4183;

std::string extensionOf(const std::string& name) {
    const std::string ext = fs::path(name).extension().string();
    return ext == "." ? std::string() : ext;
}

// The archive behind a window the host listed.
CArcDoc* documentOfWindow(HWND window) {
    CDocTemplate* windows = arcDocTemplate();
    for (POSITION at = windows ? windows->GetFirstDocPosition() : nullptr; at;) {
        auto* doc = dynamic_cast<CArcDoc*>(windows->GetNextDoc(at));
        const CWnd* frame = CArcUtil::GetDocFrame(doc);
        if (doc && frame && frame->m_hWnd == window) return doc;
    }
    return nullptr;
}

// True when path names an entry directly inside folder, however its name
// was made.
bool staysInside(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const fs::path parent = fs::weakly_canonical(fs::path(path).parent_path(), ec);
    return !ec && parent == fs::weakly_canonical(folder, ec) && !ec;
}

// The file's group in the file-type table (an image file counts as group
// 0 whatever its type); -1 for a file of no known type.
int fileGroup(const std::string& path) {
    if (docIsImageFile(path.c_str(), 0, 0)) return kImageGroup;
    const WORD type = sysGetFileType(path.c_str());
    const tagSYSFILETYPEINFO* info = type ? sysGetFileTypeInfo(type, 0) : nullptr;
    return info ? info->wKind : -1;
}

// While files are converted: no file menu, no warnings, and the loads
// known as loads for conversion (bit 0 of the load context).
class ConversionScope {
public:
    ConversionScope()
        : menu_(menuEnableFileMenu(FALSE)), warnings_(utlEnableWarnings(FALSE)),
          loadFlags_(docLoadGetContext()->dwFlags) {
        docLoadGetContext()->dwFlags |= 1;
    }
    ~ConversionScope() {
        docLoadGetContext()->dwFlags = loadFlags_;
        utlEnableWarnings(warnings_);
        menuEnableFileMenu(menu_);
    }
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;

private:
    BOOL menu_, warnings_;
    DWORD loadFlags_;
};

// Saves the document sub of window under target, which it keeps: true
// when the save answered 1 and wrote the file.
bool saveDocumentAs(HWND window, DWORD sub, const std::string& target) {
    if (!window || !docSetPathName(window, target.c_str(), sub)) return false;
    docSetModifiedFlag(window, TRUE, sub);
    std::error_code ec;
    return docSave(window, FALSE, sub) == 1 && fs::is_regular_file(target, ec);
}

// A table or diagram: opened as a document, saved under the target by the
// module that owns it, and closed again. A file the user has open is left
// to the user's window.
bool convertDocument(const std::string& source, const std::string& target, int group) {
    DWORD sub = 0;
    if (docIsOpen(source.c_str(), &sub, static_cast<WORD>(group))) return false;
    ConversionScope scope;
    if (!docLoad(source.c_str(), 0)) return false;
    const HWND window = docIsOpen(source.c_str(), &sub, static_cast<WORD>(group));
    const bool saved = saveDocumentAs(window, sub, target);
    if (window) docClose(window, FALSE, 0, sub);
    return saved;
}

// A spectrum: loaded into the slot after the last one, saved under the
// target by the spectrum window and deleted again; only while the spectrum
// module is loaded.
bool convertSpectrum(const std::string& source, const std::string& target) {
    if (!arcBindSpectraModule()) return false;
    ConversionScope scope;
    const WORD slot = static_cast<WORD>(arcSpectra().getCount() + 1);
    if (!arcLoadSpectrumFile(source, slot)) return false;
    const bool saved = saveDocumentAs(docGetFirstWindow(kSpectrumGroup), slot, target);
    arcSpectra().deleteSpectrum(slot);
    return saved;
}

bool convertFile(const std::string& source, const std::string& target, int group) {
    if (group == kImageGroup) return arcCopyImageFile(source, target, 1);
    if (group == kSpectrumGroup) return convertSpectrum(source, target);
    return convertDocument(source, target, group);
}

// The target extension the request gives the file's group; "" keeps the
// file's own type (also for the groups that are never converted).
std::string wantedExtension(const tagHOSASENDREQ& request, int group) {
    if (group != kImageGroup && group != kTableGroup && group != kDiagramGroup && group != kSpectrumGroup) return {};
    const char* wanted = request.szExtensions[group];
    if (!wanted[0]) return {};
    return wanted[0] == '.' ? wanted : "." + std::string(wanted);
}

// Copies one file under name into the send folder, converted when the
// request names another type for its group: its path, or "" when it could
// not be written there. A file that cannot be converted here goes as it is
// and is added to unconverted.
std::string sendCopy(const std::string& folder, const std::string& source, const std::string& name,
                     const tagHOSASENDREQ& request, std::vector<std::string>* unconverted) {
    const int group = fileGroup(source);
    const std::string wanted = wantedExtension(request, group);
    if (!wanted.empty()) {
        const std::string target = arcUnusedTargetPath(folder, name, wanted);
        const bool inside = target.size() < MAX_PATH && staysInside(folder, target);
        if (inside && convertFile(source, target, group)) return target;
        std::error_code ec;
        if (inside) fs::remove(target, ec);
        unconverted->push_back(fs::path(source).filename().string());
    }
    const std::string target = arcUnusedTargetPath(folder, name, extensionOf(source));
    if (target.size() >= MAX_PATH || !staysInside(folder, target)) return {};
    std::error_code ec;
    return fs::copy_file(source, target, fs::copy_options::none, ec) ? target : std::string();
}

// The record's files to send, read where the images recordset stands.
void recordFiles(CArcDoc* doc, int position, bool documents, std::vector<std::pair<std::string, std::string>>* out,
                 bool* failed) {
    const HDBRECORDSET rows = doc->Images();
    int id = -1;
    char file[261] = {}, name[261] = {};
    if (dbMoveTo(rows, position) || dbGetField(rows, doc->GetFieldName(1, true).c_str(), &id)) {
        *failed = true;
        return;
    }
    if (dbIsNullValue(rows, doc->GetFieldName(3, true).c_str()) != 1)
        dbGetField(rows, doc->GetFieldName(3, true).c_str(), file, sizeof file);
    if (dbIsNullValue(rows, doc->GetFieldName(10, true).c_str()) != 1)
        dbGetField(rows, doc->GetFieldName(10, true).c_str(), name, sizeof name);
    std::string image;
    if (file[0] && CArcImgFiles::GetImageFile(&image, doc, id, 1, true) == 0)
        out->emplace_back(image, arcSanitisedRecordName(name, id));
    std::string folder;
    std::error_code ec;
    if (!documents || !arcRecordDocumentsFolder(doc, id, &folder)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string own = entry.path().filename().string();
        if (entry.is_directory(ec) || own.rfind("~$", 0) == 0) continue;
        out->emplace_back(entry.path().string(), arcSanitisedRecordName(entry.path().stem().string(), id));
    }
}

void listArchives(tagHOSASENDREQ* request) {
    CDocTemplate* windows = arcDocTemplate();
    for (POSITION at = windows ? windows->GetFirstDocPosition() : nullptr; at;) {
        auto* doc = dynamic_cast<CArcDoc*>(windows->GetNextDoc(at));
        const CWnd* frame = CArcUtil::GetDocFrame(doc);
        if (!doc || !frame || !doc->Images()) continue;
        std::vector<std::pair<std::string, std::string>> files;
        bool failed = false;
        for (const int position : doc->Selection().Selected()) recordFiles(doc, position, request->bDocuments, &files, &failed);
        tagHOSASENDENTRY entry{};
        entry.hWindow = frame->m_hWnd;
        entry.nFiles = static_cast<UINT>(files.size());
        const std::string title = fs::path(static_cast<const char*>(doc->GetTitle())).stem().string();
        std::snprintf(entry.szTitle, sizeof entry.szTitle, "%s", title.c_str());
        std::snprintf(entry.szDetails, sizeof entry.szDetails, "%s",
                      arcUtil().Format(24000, static_cast<int>(doc->Selection().Selected().size()),
                                       static_cast<int>(files.size())).c_str());
        entry.wFlags = HOSASENDENTRY_BYMODULE;
        entry.nRow = request->pRow ? (*request->pRow)++ : 0;
        HOSASendAddEntry(request->pEntries, &entry);
    }
}

}  // namespace arc_export_send

std::string arcSendFolder() {
    const std::string root = CArcUtil::PrivateTempDirectory();
    if (root.empty()) return {};
    // One folder per running workbench: another one ending, or starting a
    // send of its own, must not remove the files this one handed on.
    const std::string folder = CArcUtil::JoinPath(root, ("send-" + std::to_string(::getpid())).c_str());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return {};
    return folder;
}

int arcPrepareSendFiles(CArcDoc* doc, tagHOSASENDREQ* request) {
    using namespace arc_export_send;
    if (!doc || !doc->Images() || !request) return -1;
    const std::string folder = arcSendFolder();
    if (folder.empty()) return -1;
    arc::WaitCursor wait;
    arc::StatusProgress progress;
    CUtlEatKey escape(VK_ESCAPE);
    std::vector<std::string> written, unconverted;
    const std::vector<int> selected = doc->Selection().Selected();
    bool failed = false;
    for (size_t i = 0; i < selected.size() && !failed && !utlKeyPressed(VK_ESCAPE); ++i) {
        std::vector<std::pair<std::string, std::string>> files;
        recordFiles(doc, selected[i], request->bDocuments, &files, &failed);
        for (const auto& [source, name] : files) {
            const std::string target = sendCopy(folder, source, name, *request, &unconverted);
            if (!target.empty()) written.push_back(target);
        }
        statusSetProgress(static_cast<DWORD>(i + 1), static_cast<DWORD>(selected.size()));
    }
    if (failed) arcUtil().ReportDbError();
    if (!unconverted.empty()) {
        std::string names;
        for (const std::string& file : unconverted) names += "\n" + file;
        arcMessageBox(0, arcUtil().Format(kSentUnconverted, names.c_str()).c_str(), MB_OK | MB_ICONINFORMATION, IDOK);
    }
    // The buffer is sized for the files actually made, so a selection that
    // changed since the listing cannot overrun it.
    char* names = HOSASendAllocFileNames(static_cast<UINT>(written.size()));
    if (!names) return -1;
    for (size_t i = 0; i < written.size(); ++i)
        std::memcpy(names + i * MAX_PATH, written[i].c_str(), written[i].size() + 1);
    HOSASendFreeFileNames(request->pFileNames);
    request->pFileNames = names;
    if (request->pFileCount) *request->pFileCount = static_cast<UINT>(written.size());
    return failed && written.empty() ? -1 : static_cast<int>(written.size());
}

LRESULT CALLBACK arcOnSendHook(LPARAM argument) {
    using namespace arc_export_send;
    auto* request = reinterpret_cast<tagHOSASENDREQ*>(argument);
    if (request && (request->nFlags & HOSASEND_LIST) && (request->nFlags & HOSASEND_ALLWINDOWS)) {
        if (!AfxGetMainWnd()) return 0;
        // A new send: the copies made for the last one have been used.
        CArcUtil::DeleteTree(arcSendFolder(), true);
        if (request->pEntries) listArchives(request);
    }
    if (request && (request->nFlags & HOSASEND_PREPARE) && request->pCurrent &&
        (request->pCurrent->wFlags & HOSASENDENTRY_BYMODULE)) {
        if (CArcDoc* doc = documentOfWindow(request->pCurrent->hWindow)) arcPrepareSendFiles(doc, request);
    }
    return menuCallNextHook(g_hook, argument);
}

void arcJoinSendHook() {
    if (!arc_export_send::g_hook) arc_export_send::g_hook = menuSetHook(MH_SENDFILES, &arcOnSendHook);
}

void arcLeaveSendHook() {
    if (arc_export_send::g_hook) menuRemoveHook(arc_export_send::g_hook);
    arc_export_send::g_hook = nullptr;
    const std::string folder = arcSendFolder();
    if (!folder.empty()) CArcUtil::DeleteTree(folder, false);
}
