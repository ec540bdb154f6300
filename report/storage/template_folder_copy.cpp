// Copying the companion folder of a page template into a new report: the
// component template and page files take the new report's id, everything
// else keeps its name. Links inside the folder are neither followed nor
// copied.
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int kFolderCopyFailed = 1029;
constexpr int kFolderNotMade = 1030;
constexpr int kNoRoomForFolder = 1062;
// "R-", the 8-character report id, then "-".
constexpr size_t kTemplateIdOffset = 2;
constexpr size_t kTemplateIdLength = 8;

// A page file of the report `oldId` ("R-<old id>-pge...bin") under the name
// that the new report's id gives it; any other path as it is. Pages are
// found by the report's id, so they follow it like component templates.
std::string renamedPageFile(const std::string& path, LPCSTR oldId, LPCSTR newId) {
    const std::string name = repFileName(path.c_str());
    const size_t nameStart = path.size() - name.size();
    const std::string prefix = std::string("R-") + oldId + "-pge";
    const bool isBin = name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0;
    if (name.rfind(prefix, 0) != 0 || !isBin || std::strlen(oldId) != std::strlen(newId)) return path;
    std::string renamed = path;
    renamed.replace(nameStart + kTemplateIdOffset, std::strlen(oldId), newId);
    return renamed;
}

bool isRealFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int repIsComponentTemplateFile(LPCSTR path) {
    if (!path) return 0;
    std::string name = repFileName(path);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const bool isBin = name.size() >= 4 && name.compare(name.size() - 4, 4, ".bin") == 0;
    return name.size() >= 11 && name.rfind("r-", 0) == 0 && name.find("-tpt") != std::string::npos && isBin;
}

std::string CZylReportDatabase::RenameTemplateFile(const std::string& path, LPCSTR oldId, LPCSTR newId) {
    if (!oldId || !newId) repThrowError(1001, 5001681);
    if (!repIsComponentTemplateFile(path.c_str())) return path;
    const size_t nameStart = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
    const std::string name = path.substr(nameStart);
    const size_t oldLength = std::strlen(oldId), newLength = std::strlen(newId);
    // The id between "R-" and the next "-" is replaced, when it has the
    // length of report ids.
    if (name.rfind("R-", 0) != 0 || name.size() <= kTemplateIdOffset + kTemplateIdLength ||
        name[kTemplateIdOffset + kTemplateIdLength] != '-' || oldLength != newLength || newLength != kTemplateIdLength)
        repThrowError(1001, 5001682, "The template file %s cannot take the report id %s.", path.c_str(), newId);
    std::string renamed = path;
    renamed.replace(nameStart + kTemplateIdOffset, kTemplateIdLength, newId);
    return renamed;
}

int CZylReportDatabase::CopyFolderFile(const std::string& source, const std::string& target, int rename, LPCSTR oldId,
                                       LPCSTR newId, int clearReadOnly) {
    if (source.empty() || target.empty()) repThrowError(1001, 5001621);
    if (rename && (!oldId || !*oldId || !newId || !*newId)) repThrowError(1001, 5001622);
    const std::string destination = rename ? RenameTemplateFile(renamedPageFile(target, oldId, newId), oldId, newId) : target;
    std::error_code error;
    // The copy replaces a file of that name, never writing through a link.
    if (fs::is_symlink(destination, error)) fs::remove(destination, error);
    if (!fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error) || error)
        repThrowError(kFolderCopyFailed, 5001623, "The file %s could not be copied to %s (error %d).", source.c_str(),
                      destination.c_str(), error.value());
    if (clearReadOnly) fs::permissions(destination, fs::perms::owner_write, fs::perm_options::add, error);
    return 0;
}

int CZylReportDatabase::CopyFolderTree(const std::string& source, const std::string& target, int rename, LPCSTR oldId,
                                       LPCSTR newId) {
    if (source.empty() || target.empty()) repThrowError(1001, 5001601);
    if (rename && (!oldId || !*oldId || !newId || !*newId)) repThrowError(1001, 5001602);
    if (!isRealFolder(source)) repThrowError(1028, 5001603, MAKEINTRESOURCE(1028), source.c_str());
    if (!CRepUtil::CreateFolderPath(target))
        repThrowError(kFolderNotMade, 5001604, "The folder %s cannot be created.", target.c_str());
    std::error_code error;
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const std::string from = it->path().string();
        const std::string to = CRepUtil::JoinPath(target, it->path().filename().string().c_str());
        if (it->is_symlink(error)) continue;
        if (it->is_directory(error)) {
            if (!isRealFolder(to) && ::mkdir(to.c_str(), 0777) != 0)
                repThrowError(kFolderNotMade, 5001605, "The folder %s cannot be created.", to.c_str());
            CopyFolderTree(from, to, rename, oldId, newId);
        } else if (it->is_regular_file(error)) {
            CopyFolderFile(from, to, rename, oldId, newId, 1);
        }
    }
    if (error) repThrowError(kFolderCopyFailed, 5001603, "The folder %s cannot be listed.", source.c_str());
    return 0;
}

int CZylReportDatabase::CopyFilesFolder(const std::string& source, const std::string& target, int rename, LPCSTR oldId,
                                        LPCSTR newId) {
    // A size that cannot be known counts as no room.
    if (isRealFolder(source) && !CRepUtil::HasDiskSpaceFor(target, source)) repThrowError(kNoRoomForFolder, 5001661);
    return CopyFolderTree(source, target, rename, oldId, newId);
}
