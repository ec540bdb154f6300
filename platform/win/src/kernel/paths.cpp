// Paths and folders: temporary, current, full and long paths, the Windows
// folder, free disk space and the error mode.
#include "kernel/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/config_folder.h"
#include "kernel/file_facts.h"
#include "win/files.h"
#include "win/kernel.h"
#include "win/profile.h"

namespace {

std::atomic<UINT> g_errorMode{0};

// The length without the terminator, or the size needed with it.
DWORD copyPath(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || text.size() >= size) return DWORD(text.size() + 1);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return DWORD(text.size());
}

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// "." and ".." resolved by name on an absolute path; a trailing '/' stays.
std::string normalise(const std::string& absolute) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    if (result.empty() || (absolute.size() > 1 && absolute.back() == '/')) result += "/";
    return result;
}

}  // namespace

// The user's own temporary folder. Windows gives every user a private one;
// /tmp is shared by all users, so a folder of our own inside it stands in,
// made private (0700) and checked to be ours and no symbolic link, so that
// fixed file names in it cannot be planted or read by others.
std::string privateTempFolder() {
    std::string folder = "/tmp/orvantix-" + std::to_string(geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        errno = EACCES;
        return {};
    }
    return folder;
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
    const char* chosen = getenv("TMPDIR");
    std::string path = chosen && *chosen ? chosen : privateTempFolder();
    if (path.empty()) return orv_win_detail::failWithErrno();
    if (path.back() != '/') path += '/';
    return copyPath(path, buffer, size);
}

UINT GetTempFileName(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = orv_win_detail::nativePath(pathName);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string start = folder + std::string(prefix ? prefix : "").substr(0, 3);
    auto nameFor = [&](UINT number) {
        char tail[16];
        snprintf(tail, sizeof tail, "%X.tmp", number & 0xFFFF);
        return start + tail;
    };
    auto give = [&](UINT number) -> UINT {
        std::string name = nameFor(number);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        memcpy(tempFileName, name.c_str(), name.size() + 1);
        return number & 0xFFFF;
    };
    if (unique & 0xFFFF) return give(unique);
    // Choose a free number and create the file, so no one else takes it.
    UINT first = (UINT(getpid()) ^ GetTickCount()) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT number = (first + i) & 0xFFFF;
        if (number == 0) continue;
        std::string name = nameFor(number);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return give(number);
        }
        if (errno != EEXIST) {
            orv_win_detail::setPathError(name, errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetLongPathName(LPCSTR shortPath, LPSTR longPath, DWORD size) {
    std::string path = orv_win_detail::nativePath(shortPath);
    if (access(path.c_str(), F_OK) != 0) {
        orv_win_detail::setPathError(path, errno);
        return 0;
    }
    return copyPath(path, longPath, size);
}

DWORD GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart) {
    std::string path = orv_win_detail::nativePath(fileName);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (path[0] != '/') path = currentDirectory() + "/" + path;
    std::string full = normalise(path);
    DWORD result = copyPath(full, buffer, size);
    if (filePart && result < size) {
        size_t slash = full.find_last_of('/');
        *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
    }
    return result;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
    std::string folder = currentDirectory();
    if (folder.empty()) return orv_win_detail::failWithErrno();
    return copyPath(folder, buffer, size);
}

BOOL SetCurrentDirectory(LPCSTR pathName) {
    std::string path = orv_win_detail::nativePath(pathName);
    if (chdir(path.c_str()) == 0) return TRUE;
    orv_win_detail::setPathError(path, errno);
    return FALSE;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    if (!orv_win_detail::ensureConfigFolder()) return orv_win_detail::failWithErrno();
    return copyPath(winConfigFolder(), buffer, size);
}

UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }
