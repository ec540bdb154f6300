// Deleting a report or container file, and with a report its companion
// folder "<name>_<ext>_files" beside it: only that folder, found by the
// file's own name, never a folder the report database names, and never
// through a symbolic link.
#include "report_module.h"

#include "report_database.h"
#include "report_errors.h"
#include "rep_util.h"
#include "report_strings.h"

#include <zylutil/messages.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kUserDeclined = 1024;
constexpr LONG kFolderNotDeleted = 5010122;

// The folder "<name>_<ext>_files" beside the file; empty when the file
// name makes none.
std::string companionFolderOf(const std::string& path) {
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, path);
    const std::string suffix = "_files";
    const bool named = folder.size() > suffix.size() &&
                       folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                       CRepUtil::GetFolderPart(folder.c_str()) == CRepUtil::GetFolderPart(path.c_str());
    return named ? folder : std::string();
}

// A link named like the folder goes itself; what it points at stays.
bool deleteCompanionFolder(const std::string& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || !fs::exists(status)) return true;
    if (fs::is_symlink(status) || !fs::is_directory(status)) return fs::remove(folder, ec) && !ec;
    return CRepUtil::DeleteFolderTree(folder, false, false) == 0;
}

}  // namespace

int CZylReportModule::DeleteReport(LPCSTR path, BOOL confirm) {
    const std::string file = path ? path : "";
    const bool container = repIsContainerPath(file);
    if (confirm) {
        const std::string name = fs::path(file).filename().string();
        CString text;
        text.Format(LoadString(container ? kStrDeleteContainer : kStrDeleteReport), name.c_str());
        if (repMessageBox(0, text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK) != IDOK) return kUserDeclined;
    }
    const int deleted = repDeleteFileChecked(file.c_str());
    if (deleted != 0) {
        utlFileWarning(nullptr, LoadString(kStrNotDeleted), file.c_str(), MB_ICONSTOP);
        return deleted;
    }
    repDeleteEngineFiles(file);
    if (!container) {
        const std::string folder = companionFolderOf(file);
        if (!folder.empty() && !deleteCompanionFolder(folder)) repThrowError(1001, kFolderNotDeleted);
    }
    return 0;
}
