// Report files: new reports copied from a template under a working name,
// reports copied with their companion folder, the reports of a folder tree.
#include "exports_containers.h"
#include "other_report.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kErrorNotCopied = 1029;
constexpr int kCopyFolderNotMade = 1030;
constexpr int kErrorMissingTarget = 1028;
constexpr int kSilentCopyFailure = 0x8405;

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Copies a regular file over `target`; 0 or the system's error number. A
// source that is a link is refused.
int copyFile(const std::string& source, const std::string& target) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(source, error))) return ENOENT;
    if (fs::is_symlink(fs::symlink_status(target, error))) fs::remove(target, error);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    return error ? error.value() : 0;
}

void makeWritable(const std::string& path) {
    std::error_code error;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
}

// "Week 12_zrd_files": a folder name that ends as companion folders do.
bool isCompanionFolderName(const std::string& folder) {
    std::string name = fs::path(folder).filename().string();
    if (name.empty()) name = fs::path(folder).parent_path().filename().string();
    const std::string ending = "_files";
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// The page rows of a report made from a template name their files by the
// new report's id, as the copied page files now are.
void renamePageRows(const std::string& report, const std::string& reportId) {
    COtherReport other(report.c_str(), false, false, 5000386);
    CRepQueryRecordset pages;
    if (dbOpenRecordset(&pages.handle, other.database, "Pages", kReportDynaset, 0) != 0) repThrowDatabaseError(5000390);
    int count = 0;
    if (dbGetRecordCount(pages.handle, &count) != 0) repThrowDatabaseError(5000390);
    if (count <= 0) return;
    for (int code = dbMoveFirst(pages.handle);; code = dbMoveNext(pages.handle)) {
        if (code != 0) repThrowDatabaseError(5000391);
        int end = 0;
        dbGetEOF(pages.handle, &end);
        if (end) return;
        int pageId = 0;
        if (dbGetField(pages.handle, "PageID", &pageId) != 0) repThrowDatabaseError(5000391);
        const std::string name = repPageFileName(reportId, pageId);
        if (dbEditRec(pages.handle) != 0 || dbSetField(pages.handle, "PageFile", name.c_str()) != 0 ||
            dbUpdateRec(pages.handle) != 0) {
            dbCancelUpdate(pages.handle);
            repThrowDatabaseError(5000392);
        }
    }
}

// "name" and ".ext" of the last part of a path; false without a name.
bool splitName(const std::string& path, std::string& name, std::string& extension) {
    const std::string file = fs::path(path).filename().string();
    const size_t dot = file.rfind('.');
    name = dot == std::string::npos ? file : file.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : file.substr(dot);
    return !name.empty();
}

// The report file of a template: a template container is unpacked into
// the module's temporary folder first.
std::string templateReportFile(const std::string& templateFile) {
    if (!repHasExtension(templateFile, ".ztc")) return templateFile;
    char unpacked[1024] = "";
    repUnpackContainer(templateFile.c_str(), "", unpacked, sizeof unpacked);
    const std::string path = unpacked;
    if (path.empty() || path.back() == '/') repThrowError(1078, 5000387);
    return path;
}

}  // namespace

std::string CZylReportDatabase::MakeWorkingFileName(const std::string& folder, UINT templateReport) {
    const char* base = templateReport ? "Template" : "Report";
    const char* extension = templateReport ? ".zrt" : ".zrd";
    for (int n = 1;; ++n) {
        const std::string name = base + std::to_string(n) + extension;
        const std::string working = CRepUtil::JoinPath(folder, ("~$" + name).c_str());
        if (!exists(CRepUtil::JoinPath(folder, name.c_str())) && !exists(working)) return working;
    }
}

int CZylReportDatabase::CreateDocumentFile(const std::string& reportId, LPCSTR templateFile, const std::string& folder) {
    std::string source = templateFile ? templateFile : "";
    if (source.empty()) {
        CString fromOptions;
        repGetModule().m_options.GetTemplateFile(&fromOptions);
        source = static_cast<const char*>(fromOptions);
    }
    if (source.empty()) GetDefaultTemplateFile(source);
    return CreateReportFile(reportId, templateReportFile(source), folder, 0);
}

int CZylReportDatabase::CreateTemplateFile(const std::string& reportId, LPCSTR templateFile, const std::string& folder) {
    std::string source = templateFile ? templateFile : "";
    if (source.empty()) GetDefaultTemplateFile(source);
    return CreateReportFile(reportId, templateReportFile(source), folder, 1);
}

// The companion folder of a template, found beside it or where it says it
// lies; empty when the template keeps no companion files. A stored place is
// outside input: it counts only when it is named as a companion folder is.
std::string CZylReportDatabase::TemplateFilesFolder(const std::string& templateFile, std::string& templateId) {
    tagREPORTSETTINGS settings;
    ReadReportSettings(templateFile.c_str(), &settings);
    templateId = settings.ReportID;
    const std::string stored = settings.ExtFilesDir;
    if (stored.empty()) return std::string();
    std::string found;
    SyncFilesFolder(templateFile.c_str(), stored.c_str(), &found);
    std::string beside;
    MakeFilesFolderPath(beside, templateFile);
    if (found != beside && !isCompanionFolderName(found))
        repThrowError(1001, 5000385, "The template %s names %s as its companion folder.", templateFile.c_str(),
                      found.c_str());
    return found;
}

// The new report starts with the template's rows and a copy of the
// template's companion files, its component templates and pages renamed to
// the new report's id.
int CZylReportDatabase::CreateReportFile(const std::string& reportId, const std::string& templateFile,
                                         const std::string& folder, UINT templateReport) {
    if (!IsValidReportID(reportId)) repThrowError(1001, templateReport ? 5000401 : 5000381);
    const std::string target = MakeWorkingFileName(folder, templateReport);
    std::string companion;
    MakeFilesFolderPath(companion, target);
    CreateFilesFolders(companion.c_str());
    if (const int error = copyFile(templateFile, target)) {
        // Nothing of a report that could not be made stays behind.
        CRepUtil::DeleteFolderTree(companion, false, true);
        if (templateReport) repThrowError(kErrorNotCopied, 5000403);
        repThrowError(kErrorNotCopied, 5000383, "The template %s could not be copied to %s (error %d).",
                      templateFile.c_str(), target.c_str(), error);
    }
    makeWritable(target);
    try {
        if (CRepUtil::GetFolderPart(templateFile.c_str()).empty())
            repThrowError(1001, templateReport ? 5000404 : 5000384);
        std::string templateId;
        const std::string templateFolder = TemplateFilesFolder(templateFile, templateId);
        if (!templateFolder.empty())
            CopyFilesFolder(templateFolder, companion, 1, templateId.c_str(), reportId.c_str());
        renamePageRows(target, reportId);
        m_path = target;
        WriteFilesFolderOf(target.c_str(), companion.c_str());
    } catch (CException*) {
        m_path.clear();
        CRepUtil::DeleteFolderTree(companion, false, true);
        std::error_code error;
        fs::remove(target, error);
        throw;
    }
    return 0;
}

int CZylReportDatabase::CopyReportTo(LPCSTR source, LPCSTR targetFolder, LPCSTR targetName, UINT clearReadOnly) {
    return CopyReportTo(source, targetFolder, targetName, nullptr, clearReadOnly);
}

int CZylReportDatabase::CopyReportTo(LPCSTR source, LPCSTR targetFolder, LPCSTR targetName, LPCSTR targetExtension,
                                     UINT clearReadOnly) {
    if (!source || !*source || !targetFolder || !*targetFolder) repThrowError(1001, 5001101);
    struct stat st {};
    if (::stat(targetFolder, &st) != 0 || !S_ISDIR(st.st_mode)) repThrowError(kErrorMissingTarget, 5001102);
    std::string name, extension;
    if (!splitName(source, name, extension)) repThrowError(1001, 5001103);
    if (targetExtension && *targetExtension) extension = targetExtension;
    if (extension.size() < 2) repThrowError(1001, 5001104);
    if (targetName && *targetName) name = targetName;
    if (name.empty()) repThrowError(1001, 5001105);
    const std::string target = CRepUtil::JoinPath(targetFolder, (name + extension).c_str());
    std::error_code same;
    if (strcasecmp(target.c_str(), source) == 0 || fs::equivalent(source, target, same))
        repThrowError(1001, 5001111, "A report cannot be copied onto itself.");
    if (copyFile(source, target) != 0) repThrowError(kSilentCopyFailure, 5001107, "");
    if (clearReadOnly) makeWritable(target);
    std::string sourceFolder;
    if (!m_readOnly && !repIsReadOnlyFile(source)) {
        std::string stored;
        ReadFilesFolderOf(source, stored);
        std::string found = stored;
        SyncFilesFolder(source, stored.c_str(), &found);
        sourceFolder = found;
    } else {
        MakeFilesFolderPath(sourceFolder, source);
    }
    std::string targetCompanion;
    if (!sourceFolder.empty()) {
        MakeFilesFolderPath(targetCompanion, target);
        if (!CRepUtil::CreateFolderPath(targetCompanion)) repThrowError(kCopyFolderNotMade, 5001109);
        CreateFilesFolders(targetCompanion.c_str());
        if (const int error = CRepUtil::CopyFolderTreeIfSpace(sourceFolder, targetCompanion, clearReadOnly != 0))
            repThrowError(error, 5001110);
    }
    if (!repIsReadOnlyFile(target) && !targetCompanion.empty()) WriteFilesFolderOf(target.c_str(), targetCompanion.c_str());
    return 0;
}

int CZylReportDatabase::CollectReportNames(std::vector<std::string>& names, LPCSTR folder, UINT templates) {
    if (!folder || !*folder) repThrowError(1001, 5001081);
    const char* wanted = templates ? ".zrt" : ".zrd";
    std::error_code error;
    // Links are not followed: only what lies in the tree itself is listed.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
        std::string name, extension;
        if (splitName(it->path().string(), name, extension) && extension == wanted) names.push_back(name);
    }
    return 0;
}
