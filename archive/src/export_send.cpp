// Preparing the selected records' files for the host's send event: copies
// in a folder of this user's alone, under the export's sanitised names,
// removed at the next send and when the module ends.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <afx/winapp.h>

#include "busy_scope.h"
#include "copy_image_file.h"
#include "document.h"
#include "export_records.h"
#include "hosa/hooks.h"
#include "main_window.h"
#include "open_documents.h"
#include "record_files.h"
#include "util.h"
#include "zylbase/image_events.h"
#include "zylutil/keys.h"

namespace fs = std::filesystem;

namespace arc_export_send {

HHOSAHOOK g_hook = nullptr;

constexpr int kImageGroup = 0;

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

// Copies one file under name into the send folder: its path, or "" when
// it could not be written there.
std::string sendCopy(const std::string& folder, const std::string& source, const std::string& name,
                     const tagHOSASENDREQ& request) {
    std::string extension = extensionOf(source);
    bool convert = false;
    const char* wanted = request.szExtensions[kImageGroup];
    if (wanted[0] && docIsImageFile(source.c_str(), 0, 0)) {
        extension = wanted[0] == '.' ? wanted : "." + std::string(wanted);
        convert = true;
    }
    const std::string target = arcUnusedTargetPath(folder, name, extension);
    if (target.size() >= MAX_PATH || !staysInside(folder, target)) return {};
    std::error_code ec;
    const bool copied = convert ? arcCopyImageFile(source, target, 1) != 0
                                : fs::copy_file(source, target, fs::copy_options::none, ec);
    return copied ? target : std::string();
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
    const std::string folder = CArcUtil::JoinPath(root, "send");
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
    std::vector<std::string> written;
    const std::vector<int> selected = doc->Selection().Selected();
    bool failed = false;
    for (size_t i = 0; i < selected.size() && !failed && !utlKeyPressed(VK_ESCAPE); ++i) {
        std::vector<std::pair<std::string, std::string>> files;
        recordFiles(doc, selected[i], request->bDocuments, &files, &failed);
        for (const auto& [source, name] : files) {
            const std::string target = sendCopy(folder, source, name, *request);
            if (!target.empty()) written.push_back(target);
        }
        statusSetProgress(static_cast<DWORD>(i + 1), static_cast<DWORD>(selected.size()));
    }
    if (failed) arcUtil().ReportDbError();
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
