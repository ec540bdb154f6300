// The module's temporary folder (unpacked containers and the like). Its
// name is made fresh and it is private to the user, so that nobody else
// can read what it holds or slip links into it.
#include "rep_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string& tempFolder() {
    static std::string folder;
    return folder;
}

bool isOwnPrivateFolder(const std::string& folder) {
    struct stat st {};
    return !folder.empty() && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string makeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = CRepUtil::JoinPath(base && *base ? base : "/tmp", "Zyl_Temp_Report-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody holds.
    return ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

}  // namespace

std::string CRepUtil::GetTempFolderPath() {
    if (!isOwnPrivateFolder(tempFolder())) tempFolder() = makeTempFolder();
    return tempFolder().empty() ? std::string() : tempFolder() + "/";
}

std::string CRepUtil::CreateTempFolder() { return GetTempFolderPath(); }

void CRepUtil::LeaveTempFolder() { tempFolder().clear(); }

int CRepUtil::RemoveTempFolder() {
    if (!isOwnPrivateFolder(tempFolder())) return 0;
    const int failures = DeleteFolderTree(tempFolder(), false, true);
    if (failures == 0) tempFolder().clear();
    return failures == 0 ? 1 : 0;
}
