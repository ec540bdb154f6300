// Files and folders of the archive's utilities.
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "copy_image_file.h"
#include "util.h"
#include "zylbase/image_events.h"

namespace arc_util_files {

namespace fs = std::filesystem;

// A directory that cannot be opened yields an end iterator and so counts as 0. A result of 0
// therefore does not prove that it is empty, and callers rely on fs::remove refusing a directory
// with content.
int fileCount(const fs::path& dir) {
    std::error_code ec;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (!entry.is_directory(ec)) ++count;
    return count;
}

}  // namespace arc_util_files

int CArcUtil::CountFiles(const std::string& pattern) {
    namespace fs = std::filesystem;
    const fs::path path(pattern);
    const std::string mask = path.filename().string();
    std::error_code ec;
    int files = 0;
    bool any = false;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
        if (fnmatch(mask.c_str(), entry.path().filename().c_str(), 0) != 0) continue;
        any = true;
        if (!entry.is_directory(ec)) ++files;
    }
    // Matching directories set any without being counted, so a pattern that matches only
    // directories gives 0, not -1.
    return any ? files : -1;
}

void CArcUtil::RemoveEmptySubdirs(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // The link test is needed because is_directory follows links; without it the walk could
        // leave the tree.
        if (entry.is_symlink(ec) || !entry.is_directory(ec)) continue;
        // Children go first, so that a folder holding nothing but empty folders is itself empty
        // when its turn comes.
        RemoveEmptySubdirs(entry.path().string());
        if (arc_util_files::fileCount(entry.path()) == 0) fs::remove(entry.path(), ec);
    }
}

bool CArcUtil::RemoveEmptyDirChain(const std::string& dir, bool keepSingleFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // "/a/b/c" is tried as c, b and a and stops at "/"; a relative path ends when its parent
    // becomes empty.
    for (fs::path at(dir); !at.empty() && at != at.root_path(); at = at.parent_path()) {
        const int files = arc_util_files::fileCount(at);
        if (files >= 2 || (keepSingleFile && files == 1)) return true;
        // fs::remove takes only an empty directory. A single file with keepSingleFile off, or a
        // remaining subdirectory, passes the count above but fails here and gives false.
        if (!fs::remove(at, ec)) return false;
    }
    return true;
}

int CArcUtil::CopyFolderFiles(const std::string& src, const std::string& dst) {
    // The empty extension switches the conversion off, so both copies share one loop and its
    // rules.
    return CopyFolderFilesConverted(src, dst, "");
}

int CArcUtil::CopyFolderFilesConverted(const std::string& src, const std::string& dst, const std::string& extension) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(src, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) || name.rfind("~$", 0) == 0) continue;
        const std::string from = entry.path().string();
        bool done = false;
        if (!extension.empty() && docIsImageFile(from.c_str(), 0, 0x1000000)) {
            const size_t dot = name.find_last_of('.');
            // With ".jpg", "scan.tif" becomes "scan.jpg". A name without a dot gives npos, so
            // substr keeps it whole and the extension is appended.
            done = arcCopyImageFile(from, (fs::path(dst) / (name.substr(0, dot) + extension)).string(), 0);
        } else {
            done = fs::copy_file(entry.path(), fs::path(dst) / name, fs::copy_options::overwrite_existing, ec);
        }
        // Files copied before the failure stay in dst; nothing is rolled back.
        if (!done) return -1;
        ++copied;
    }
    return copied;
}

bool CArcUtil::MakeTempDirectory(std::string* out) {
    const std::string root = PrivateTempDirectory();
    // With the separator between them, the joined path has at most 259 characters.
    if (root.empty() || root.size() + arcUtil().GetString(3790).size() > 258) return false;
    const std::string dir = JoinPath(root, arcUtil().GetString(3790).c_str());
    std::error_code ec;
    // An existing folder is emptied but kept; out is set only on success.
    if (std::filesystem::is_directory(dir, ec)) DeleteTree(dir, true);
    else if (!MakeDirectory(dir)) return false;
    *out = dir;
    return true;
}

int CArcUtil::MessageWithName(UINT id, const std::string& name, UINT type) const {
    std::string text = GetString(id).substr(0, 260);
    // Without a "%s" in the string, formatting would lose the name, hence the quoted ending.
    if (text.find("%s") != std::string::npos) text = Format(id, name.c_str());
    else text += " '" + name + "'";
    return arcMessageBox(0, text.c_str(), type, 1);
}

std::string CArcUtil::GetComputerName() {
    // The name the system keeps in its registry, as stations know each
    // other; else the host name.
    HKEY key = nullptr;
    char name[261] = {};
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName", 0,
                     KEY_READ, &key) == ERROR_SUCCESS) {
        // One byte is held back so that the zeroed buffer still ends the text if the stored value
        // has no terminator.
        DWORD size = sizeof name - 1;
        const LONG read = RegQueryValueEx(key, "ComputerName", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
        RegCloseKey(key);
        if (read == ERROR_SUCCESS && name[0]) return name;
        // A failed read may have left something in the buffer, which the host name call uses next.
        name[0] = 0;
    }
    return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

bool CArcUtil::SetReadOnlyAttribute(const std::string& path) {
    struct stat st {};
    // Only the write bits go: mode 0754 becomes 0554.
    return ::stat(path.c_str(), &st) == 0 && ::chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool CArcUtil::HasReadOnlyAttribute(const std::string& path) {
    struct stat st {};
    // One write bit of any class is enough to answer false, as does a file whose mode cannot be
    // read.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}
