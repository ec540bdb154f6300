// FindFirstFile / FindNextFile: the names of one folder matching a pattern.
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/file_facts.h"
#include "kernel/kernel_object.h"
#include "win/files.h"
#include "win/kernel.h"

using orv_win_detail::KernelObject;

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// '*' matches any run of characters, '?' exactly one; case is ignored.
bool wildcardMatch(const char* pattern, const char* name) {
    // Greedy matching with one point of return: star is the last '*' seen and resume the place in
    // the name where its run currently ends. Earlier stars need no retry, so there is no
    // recursion.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && lowerAscii(*pattern) == lowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // On a mismatch the last '*' takes one more character and matching restarts behind it.
            // For "*ab" against "aab", 'a' matches, then 'b' fails on the second 'a'; the star
            // takes the first 'a' and "ab" fits the rest.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// A trailing ".*" also matches names without an extension, so "*.*"
// matches every name, as on Windows.
bool windowsMatch(const std::string& pattern, const std::string& name) {
    // The plain match comes first; the extension rule is tried only when it fails. "data.*"
    // against "data" fails at the '.', then the pattern is cut to "data" and matches.
    if (wildcardMatch(pattern.c_str(), name.c_str())) return true;
    size_t n = pattern.size();
    return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
           wildcardMatch(pattern.substr(0, n - 2).c_str(), name.c_str());
}

// Orders names by their lower-case ASCII form; bytes outside A to Z compare as they are.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
}

// The state of one search. The names are gathered once by FindFirstFile, and next is the index of
// the first name not yet looked at, so files created later do not show up.
class FindObject : public KernelObject {
public:
    std::string folder;  // with a trailing '/', empty for the current folder
    std::vector<std::string> names;
    size_t next = 0;
};

// Fills the record for the next name that still exists.
bool fillNext(FindObject& find, LPWIN32_FIND_DATA data) {
    while (find.next < find.names.size()) {
        // Moves on before the name is examined, so a name that has vanished since the folder was
        // read is skipped for good and cannot stall the search.
        const std::string& name = find.names[find.next++];
        std::string path = find.folder + name;
        orv_win_detail::FileFacts facts;
        if (!orv_win_detail::pathFacts(path, facts)) continue;
        memset(data, 0, sizeof *data);
        data->dwFileAttributes = orv_win_detail::windowsAttributes(path, facts);
        data->ftCreationTime = facts.creation;
        data->ftLastAccessTime = facts.lastAccess;
        data->ftLastWriteTime = facts.lastWrite;
        // The 64-bit size is split into two halves: 5000000000 bytes give high 1 and low
        // 705032704. Folders report 0.
        data->nFileSizeHigh = facts.isDirectory ? 0 : DWORD(facts.size >> 32);
        data->nFileSizeLow = facts.isDirectory ? 0 : DWORD(facts.size);
        // The record was zeroed above and the copy stops one byte short of the field, so the name
        // always ends in a zero byte, even when it is cut.
        strncpy(data->cFileName, name.c_str(), sizeof data->cFileName - 1);
        return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
    std::string path = orv_win_detail::nativePath(pattern);
    if (path.empty() || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string namePattern = path.substr(folder.size());
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        // A folder that is missing, or a file standing in its place, is a bad path;
        // ERROR_FILE_NOT_FOUND is kept for a folder in which nothing matches.
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : winErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto* find = new FindObject;
    find->folder = folder;
    while (dirent* entry = readdir(dir))
        if (windowsMatch(namePattern, entry->d_name)) find->names.emplace_back(entry->d_name);
    closedir(dir);
    // readdir promises no order, so sorting makes the results come in a steady order by name.
    std::sort(find->names.begin(), find->names.end(), lessIgnoringCase);
    if (!fillNext(*find, data)) {
        // The object is still owned here, as no handle has been given out yet. Once one is
        // returned, the search lives until FindClose deletes it.
        delete find;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return find->handle();
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
    FindObject* find = KernelObject::from<FindObject>(handle);
    if (!find) return FALSE;
    if (fillNext(*find, data)) return TRUE;
    // The end of the search is reported as a failure with this code, which callers use to tell it
    // from a real error.
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
}

BOOL FindClose(HANDLE handle) {
    FindObject* find = KernelObject::from<FindObject>(handle);
    if (!find) return FALSE;
    delete find;
    return TRUE;
}
