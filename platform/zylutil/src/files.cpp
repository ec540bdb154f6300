// Folders and files through the file functions of the window system.
#include "zylutil/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

BOOL sysMakeDir(LPCSTR path) {
    if (!path || !*path) return FALSE;
    // Closing separators are cut, but one character always stays: "a/b//" becomes "a/b" and "/"
    // remains the root.
    std::string folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    if (CreateDirectory(folder.c_str(), nullptr)) return TRUE;
    // CreateDirectory also fails when the folder exists, which counts as success here; a plain
    // file of that name does not. Missing parent folders are not created.
    const DWORD attributes = GetFileAttributes(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL sysExistsDir(LPCSTR path) {
    if (!path || !*path) return FALSE;
    std::string folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const DWORD attributes = GetFileAttributes(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL sysDeleteFileEx(LPCSTR path) {
    if (!path || !*path) return FALSE;
    const DWORD attributes = GetFileAttributes(path);
    // Folders are refused as well as missing paths, so only files reach DeleteFile.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    return DeleteFile(path);
}

BOOL sysFileStatus(LPCSTR path, tagSYSFILESTATUS* status) {
    if (!path || !*path || !status) return FALSE;
    // Stored paths may separate with a backslash; the status needs no right
    // to read the file.
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    struct stat facts {};
    const DWORD attributes = GetFileAttributes(path);
    // Both queries must succeed before status is written, so a failure leaves the caller's record
    // untouched.
    if (attributes == INVALID_FILE_ATTRIBUTES || ::stat(native.c_str(), &facts) != 0) return FALSE;
    // A folder reports size 0 instead of the size stat gives for it.
    status->ullSize = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ULONGLONG(facts.st_size);
    status->dwAttributes = attributes;
    return TRUE;
}

ULONGLONG sysGetDiskFreeSpace(LPCSTR path) {
    ULARGE_INTEGER available{};
    // A result of 0 can mean a failed query as well as a full disk.
    if (!path || !*path || !GetDiskFreeSpaceEx(path, &available, nullptr, nullptr)) return 0;
    return available.QuadPart;
}
