// Report containers: the report file and its companion folder packed into
// one structured-storage file that also carries the summary properties,
// and unpacked again. The container functions write beside the target and
// rename over it only at a successful close; a container left unfinished
// is abandoned, so an earlier container of that name stays as it was.
#include "exports_containers.h"

#include "document_info.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"

#include <zylbase/application.h>
#include <zylutil/containers.h>
#include <zylutil/system.h>

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kContainerError = 1078;
constexpr LONG kNotOpened = 5240021;
constexpr LONG kNothingInside = 5240022;
constexpr LONG kNotExtracted = 5240023;
constexpr const char* kSubFolders[] = {"CompTpts", "Images", "Pages", "Thumbnails"};
constexpr char kPropertySetMark = 5;

// The container handle of one call: closed when asked, abandoned when an
// error or a failed step leaves it unfinished.
class ContainerHandle {
public:
    explicit ContainerHandle(HCONTAINER handle) : m_handle(handle) {}
    ~ContainerHandle() {
        if (m_handle) ctrAbandon(m_handle);
    }
    ContainerHandle(const ContainerHandle&) = delete;
    ContainerHandle& operator=(const ContainerHandle&) = delete;
    HCONTAINER get() const { return m_handle; }
    BOOL close() {
        const BOOL closed = ctrClose(m_handle);
        m_handle = nullptr;
        return closed;
    }

private:
    HCONTAINER m_handle;
};

bool samePath(const std::string& a, const std::string& b) {
    std::error_code error;
    return strcasecmp(a.c_str(), b.c_str()) == 0 || fs::equivalent(a, b, error);
}

// The path with every working-file marker "~$" taken out.
std::string withoutMarkers(std::string path) {
    for (size_t at = path.find("~$"); at != std::string::npos; at = path.find("~$")) path.erase(at, 2);
    return path;
}

std::string extensionWithoutDot(const std::string& path) {
    const std::string name = repFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

void writeText(HCONTAINER container, const FMTID& format, PROPID id, const CString& text) {
    PROPVARIANT value{};
    value.vt = VT_LPSTR;
    std::string copy = static_cast<LPCSTR>(text);
    value.pszVal = copy.data();
    ctrWriteProperty(container, format, id, &value);
}

void writeTime(HCONTAINER container, PROPID id, void (*get)(FILETIME*)) {
    PROPVARIANT value{};
    value.vt = VT_FILETIME;
    get(&value.filetime);
    ctrWriteProperty(container, FMTID_SummaryInformation, id, &value);
}

// The nine properties of the open report, in the order they are kept.
void writeDocumentProperties(HCONTAINER container) {
    CString text;
    repGetCompany(text);
    writeText(container, FMTID_DocSummaryInformation, PIDDSI_COMPANY, text);
    repGetLastSavedBy(text);
    writeText(container, FMTID_SummaryInformation, PIDSI_LASTAUTHOR, text);
    repGetAuthor(text);
    writeText(container, FMTID_SummaryInformation, PIDSI_AUTHOR, text);
    repFormatContainerTitle(text);
    writeText(container, FMTID_SummaryInformation, PIDSI_TITLE, text);
    writeTime(container, PIDSI_CREATE_DTM, repGetCreatedFileTime);
    writeTime(container, PIDSI_LASTPRINTED, repGetPrintedFileTime);
    writeTime(container, PIDSI_LASTSAVE_DTM, repGetSavedFileTime);
    PROPVARIANT pages{};
    pages.vt = VT_I4;
    pages.lVal = repGetPageCount();
    ctrWriteProperty(container, FMTID_SummaryInformation, PIDSI_PAGECOUNT, &pages);
    writeText(container, FMTID_SummaryInformation, PIDSI_APPNAME, appGetName());
}

// A report file that is not open has only its name and the application.
void writeFileProperties(HCONTAINER container, const std::string& reportFile) {
    writeText(container, FMTID_SummaryInformation, PIDSI_TITLE, repFileName(reportFile).c_str());
    writeText(container, FMTID_SummaryInformation, PIDSI_APPNAME, appGetName());
}

std::string companionStorageName(const std::string& reportFile) {
    return repFileStem(reportFile) + "_" + extensionWithoutDot(reportFile) + "_files";
}

// The companion folder as storage <name>_<ext>_files: "globals.bin" and
// the four sub-folders. A sub-folder that is missing gives an empty
// storage; one that is there must go in whole.
bool addCompanionFolder(HCONTAINER container, const std::string& reportFile) {
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, reportFile);
    const std::string storage = companionStorageName(reportFile);
    if (!ctrMD(container, storage.c_str()) || !ctrCD(container, storage.c_str())) return false;
    if (!ctrAddFile(container, CRepUtil::JoinPath(folder, "globals.bin").c_str(), 0)) return false;
    for (const char* name : kSubFolders) {
        const std::string subFolder = CRepUtil::JoinPath(folder, name);
        if (!ctrMD(container, name) || !ctrCD(container, name)) return false;
        if (fs::is_directory(subFolder) && !ctrAddTree(container, (subFolder + "/").c_str())) return false;
        if (!ctrCDUP(container)) return false;
    }
    return true;
}

// Writes the container: the report file (with the open report's database
// closed meanwhile, so that the file is whole), its companion folder and
// the properties, those of the document when the report is the open one.
BOOL packReport(ContainerHandle& container, const std::string& reportFile, bool openReport) {
    CZylReportDatabase* database = openReport ? repGetCurrentDatabase(TRUE) : nullptr;
    if (database && !database->IsOpen()) database = nullptr;
    if (database) database->Close();
    const bool added = ctrAddFile(container.get(), reportFile.c_str(), 0);
    if (database) database->Open(reportFile.c_str(), 0);
    if (!added || !addCompanionFolder(container.get(), reportFile)) return FALSE;
    if (openReport) writeDocumentProperties(container.get());
    else writeFileProperties(container.get(), reportFile);
    return container.close();
}

// The open report is saved as a copy in the module's temporary folder,
// which the document works on from now on; its path, or empty when the
// save failed or was refused.
std::string saveOpenReportAsCopy(CZylReportDoc& document) {
    const std::string folder = CRepUtil::CreateTempFolder();
    if (folder.empty()) return {};
    const std::string copy = CRepUtil::JoinPath(folder, repFileName(withoutMarkers(static_cast<LPCSTR>(document.GetPathName()))).c_str());
    int status = CZylReportDoc::kSaveFailed;
    document.SaveReportAs(document.IsUntitled(), FALSE, copy.c_str(), &status);
    if (status != CZylReportDoc::kSaved) return {};
    document.SetUntitled(FALSE);
    return static_cast<LPCSTR>(document.GetPathName());
}

bool containsIgnoringCase(const char* text, const char* part) { return strcasestr(text, part) != nullptr; }

}  // namespace

bool repNameFitsContainer(const std::string& reportFile) {
    constexpr size_t kMostNameBytes = 31;  // UTF-16 units, at least as many as the UTF-8 bytes
    const std::string packed = withoutMarkers(reportFile);
    return repFileName(packed).size() <= kMostNameBytes && companionStorageName(packed).size() <= kMostNameBytes;
}

extern "C" {

BOOL repSaveAsContainer(LPCSTR reportFile, LPCSTR containerFile, int copy) {
    CRepWaitCursor wait;
    const std::string report = reportFile ? reportFile : "";
    const std::string container = containerFile ? containerFile : "";
    if (report.empty() || container.empty()) return FALSE;
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    const bool openReport = document && !document->GetPathName().IsEmpty() &&
                            samePath(static_cast<LPCSTR>(document->GetPathName()), report);
    // A container that cannot be written beside is known before the open
    // report is moved to its copy.
    ContainerHandle handle(ctrOpenCreate(container.c_str(), 0));
    if (!handle.get()) return FALSE;
    if (!openReport) return packReport(handle, report, false);
    std::string packed = static_cast<LPCSTR>(document->GetPathName());
    const bool moved = copy == 0 && document->GetModel().GetDatabase().IsOpen();
    if (moved) {
        packed = saveOpenReportAsCopy(*document);
        if (packed.empty()) return FALSE;
    }
    const BOOL written = packReport(handle, packed, true);
    // The copy belongs to the container also when this packing failed: the
    // close packs it again, or tells the user where it stays.
    if (moved || (written && copy == 0)) document->SetContainer(container, packed);
    return written;
}

BOOL repCopyToContainer(LPCSTR reportFile, LPCSTR containerFile) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    if (document && reportFile && samePath(static_cast<LPCSTR>(document->GetPathName()), reportFile) &&
        document->SaveReport(FALSE, FALSE) != CZylReportDoc::kSaved)
        return FALSE;
    return repSaveAsContainer(reportFile, containerFile, 1);
}

BOOL repUnpackContainer(LPCSTR containerFile, LPCSTR targetFolder, LPSTR buffer, int size) {
    CRepWaitCursor wait;
    std::string folder = targetFolder ? targetFolder : "";
    if (folder.empty()) {
        // What an earlier unpacking left there goes first.
        folder = CRepUtil::CreateTempFolder();
        if (folder.empty()) repThrowError(kContainerError, kNotOpened);
        CRepUtil::DeleteFolderTree(folder, true, true);
    }
    ContainerHandle container(ctrOpen(containerFile ? containerFile : ""));
    if (!container.get()) repThrowError(kContainerError, kNotOpened);
    WIN32_FIND_DATA entry{};
    if (!ctrGetFirst(container.get(), &entry)) repThrowError(kContainerError, kNothingInside);
    BOOL result = FALSE;
    std::string reportName;
    do {
        const char* name = entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            result = ctrExtractTree(container.get(), folder.c_str(), name);
        } else if (name[0] == kPropertySetMark) {
            continue;
        } else {
            result = ctrExtractFile(container.get(), folder.c_str(), name);
            if (result && (containsIgnoringCase(name, ".zrd") || containsIgnoringCase(name, ".zrt"))) reportName = name;
        }
        if (!result) repThrowError(kContainerError, kNotExtracted);
    } while (ctrGetNext(container.get(), &entry));
    container.close();
    if (folder.back() != '/') folder += '/';
    const std::string path = folder + reportName;
    if (buffer && size > 0 && path.size() < size_t(size)) std::memcpy(buffer, path.c_str(), path.size() + 1);
    return result;
}

}  // extern "C"
