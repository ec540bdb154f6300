// Deleting a report from the disk: the file, and the companion folder that
// its own name gives beside it. A name stored inside the file is never
// used, so a damaged or foreign report cannot send the deletion elsewhere.
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kUserDeclined = 1024;
// What the database engine keeps beside a report file.
constexpr const char* kEngineFileSuffixes[] = {"-wal", "-shm", "-lock"};

// The folder, or a link of its name (which goes itself, not what it
// points to); true when nothing of it is left.
bool removeCompanion(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return true;
    if (!S_ISDIR(st.st_mode)) return ::unlink(folder.c_str()) == 0;
    return CRepUtil::DeleteFolderTree(folder, false, true) == 0;
}

}  // namespace

void repDeleteEngineFiles(const std::string& report) {
    for (const char* suffix : kEngineFileSuffixes) ::unlink((report + suffix).c_str());
}

int CZylReportModule::DeleteReport(LPCSTR path, BOOL confirm) {
    if (!path || !*path) repThrowError(1001, 5010121);
    const std::string file = path;
    const bool container = repIsContainerPath(file);
    if (confirm) {
        char text[800];
        std::snprintf(text, sizeof text, repLoadString(container ? kStrDeleteContainer : kStrDeleteReport),
                      repFileName(file).c_str());
        if (repMessageBox(0, text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK) != IDOK) return kUserDeclined;
    }
    const int result = repDeleteFileChecked(path);
    if (result != 0) {
        char text[800];
        std::snprintf(text, sizeof text, repLoadString(kStrNotDeleted), path);
        repMessageBox(0, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return result;
    }
    repDeleteEngineFiles(file);
    if (!container) {
        std::string folder;
        CZylReportDatabase::MakeFilesFolderPath(folder, file);
        if (!removeCompanion(folder)) repThrowError(1001, 5010122);
    }
    return 0;
}
