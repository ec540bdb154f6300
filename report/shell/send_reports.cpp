// The report module's answers to the host's send event. Copies go into a
// folder made fresh under a unique name with mode 0700, so that nobody else
// can read the report's pictures and data or slip files into it; a new send
// removes the copies of the last one, and so does the end of the module. A
// copy that could not be written is not handed to the host.
#include "send_reports.h"

#include "exports_rtf.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "send_settings.h"

#include <hosa/hooks.h>
#include <hosa/send.h>
#include <zylmain/documents.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr UINT kStrRtf = 573, kStrDocumentContainer = 575, kStrTemplateContainer = 576;

struct SendState {
    HHOSAHOOK hook = nullptr;
    std::string folder;
    // The format text handed to the host; lives as long as the module.
    char formatText[MAX_PATH] = "";
    REPSENDEXPORTER exporter = nullptr;
};

SendState& state() {
    static SendState s;
    return s;
}

bool openTemplateReport() {
    const CZylReportModel* model = repGetCurrentDoc(TRUE) ? repGetCurrentModel(TRUE) : nullptr;
    return model && model->GetReportType() == "Template";
}

bool sendsRtf(DWORD flags) { return (flags & HOSASEND_RTF) && repGetSendFormat() == 0; }

void keepFormatText(tagHOSASENDREQ* request, UINT id) {
    std::snprintf(state().formatText, sizeof state().formatText, "%s", static_cast<LPCSTR>(repLoadString(id)));
    request->pszFormat = state().formatText;
}

BOOL describeOne(HWND, DWORD, LPARAM argument) {
    auto* request = reinterpret_cast<tagHOSASENDREQ*>(argument);
    if (sendsRtf(request->nFlags)) keepFormatText(request, kStrRtf);
    else if (repGetCurrentDoc(TRUE))
        keepFormatText(request, openTemplateReport() ? kStrTemplateContainer : kStrDocumentContainer);
    else request->pszFormat = state().formatText;
    return TRUE;
}

// The window's title without the part from its last full stop.
std::string titleOf(HWND window, DWORD subDoc) {
    char title[MAX_PATH] = "";
    docGetTitle(window, title, sizeof title, subDoc);
    std::string text = title;
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

BOOL listOne(HWND window, DWORD subDoc, LPARAM argument) {
    auto* request = reinterpret_cast<tagHOSASENDREQ*>(argument);
    tagHOSASENDENTRY entry{};
    entry.hWindow = window;
    entry.nFiles = 1;
    std::snprintf(entry.szTitle, sizeof entry.szTitle, "%s", titleOf(window, subDoc).c_str());
    keepFormatText(request, repGetSendFormat() ? kStrDocumentContainer : kStrRtf);
    std::snprintf(entry.szDetails, sizeof entry.szDetails, "%s", state().formatText);
    entry.wFlags = HOSASENDENTRY_BYMODULE | HOSASENDENTRY_REPORT;
    entry.nRow = request->pRow ? *request->pRow : 0;
    if (request->pEntries) HOSASendAddEntry(request->pEntries, &entry);
    if (request->pRow) ++*request->pRow;
    return TRUE;
}

// The copies of the last send go, with their folder.
void removeSendFolder() {
    std::string& folder = state().folder;
    if (!folder.empty()) CRepUtil::DeleteFolderTree(folder, false, true);
    folder.clear();
}

// The folder of this send's copies, made on first need: "" when it cannot
// be made.
std::string sendFolder() {
    std::string& folder = state().folder;
    struct stat st {};
    if (!folder.empty() && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
        return folder;
    const char* base = std::getenv("TMPDIR");
    const std::string pattern = CRepUtil::JoinPath(base && *base ? base : "/tmp", "Zyl_Temp_Send-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody holds.
    folder = ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
    return folder;
}

// A file name of the title that stays inside the send folder.
std::string fileNameOf(const char* title) {
    std::string name = title;
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < ' ') c = '_';
    if (name.empty() || name == "." || name == "..") name = "Report";
    return name;
}

// The RTF export's send path writes the copy in the format its extension
// names: a container of the report as it is on disk, or RTF with the send
// settings.
int exportCopy(HWND window, const std::string& path) {
    return state().exporter ? state().exporter(window, path.c_str()) : rtfExportToFile(window, path.c_str());
}

// Writes the copy of the entry's report; the host gets its path only when
// it was written.
void writeCopy(tagHOSASENDREQ* request) {
    const tagHOSASENDENTRY& entry = *request->pCurrent;
    const std::string folder = sendFolder();
    if (folder.empty()) return;
    const char* extension = sendsRtf(request->nFlags) ? ".rtf" : openTemplateReport() ? ".ztc" : ".zrc";
    const std::string path = CRepUtil::JoinPath(folder, (fileNameOf(entry.szTitle) + extension).c_str());
    if (path.size() >= MAX_PATH) return;
    std::error_code error;
    if (!exportCopy(entry.hWindow, path) || !fs::is_regular_file(path, error)) {
        fs::remove(path, error);
        return;
    }
    char* names = HOSASendAllocFileNames(1);
    if (!names) return;
    std::memcpy(names, path.c_str(), path.size() + 1);
    HOSASendFreeFileNames(request->pFileNames);
    request->pFileNames = names;
    if (request->pFileCount) *request->pFileCount = 1;
}

bool isReportWindow(HWND window) { return window && docGetType(window) == DOCTYPE_REPORT; }

}  // namespace

LRESULT CALLBACK repOnSendHook(LPARAM record) {
    auto* request = reinterpret_cast<tagHOSASENDREQ*>(record);
    if (!request) return menuCallNextHook(state().hook, record);
    const DWORD flags = request->nFlags;
    LRESULT result = 1;
    if ((flags & HOSASEND_DESCRIBE) && (flags & HOSASEND_DOCUMENTS))
        result = docEnum(&describeOne, record, DOCTYPE_REPORT, 0);
    if ((flags & HOSASEND_LIST) && (flags & HOSASEND_DOCUMENTS)) {
        // A new send: the copies of the last one have been handed on.
        removeSendFolder();
        result = docEnum(&listOne, record, DOCTYPE_REPORT, 0);
    }
    if ((flags & HOSASEND_PREPARE) && request->pCurrent && (request->pCurrent->wFlags & HOSASENDENTRY_REPORT) &&
        isReportWindow(request->pCurrent->hWindow)) {
        writeCopy(request);
        result = 1;
    }
    if (!result) return 0;
    return menuCallNextHook(state().hook, record);
}

BOOL repJoinSendHook() {
    if (!state().hook) state().hook = menuSetHook(MH_SENDFILES, &repOnSendHook);
    return state().hook != nullptr;
}

void repLeaveSendHook() {
    if (state().hook) menuRemoveHook(state().hook);
    state().hook = nullptr;
    removeSendFolder();
}

int repGetSendFormat() { return repReadSendSettings().containers; }

std::string repSendFolder() { return state().folder; }

REPSENDEXPORTER repSetSendExporter(REPSENDEXPORTER exporter) {
    const REPSENDEXPORTER previous = state().exporter;
    state().exporter = exporter;
    return previous;
}
