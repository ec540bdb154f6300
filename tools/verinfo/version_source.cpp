/*
 * Chooses the reader by the path's extension alone, so size and load must be given the same path
 * to agree.
 */
#include "verinfo.h"

DWORD VersionInfoSize(const char* path, DWORD* handle) {
    *handle = 0;
    if (IsVxdFile(path)) return VxdVersionInfoSize(path);
    return GetFileVersionInfoSize(path, handle);
}

BOOL LoadVersionInfo(const char* path, DWORD handle, DWORD size, void* block) {
    if (IsVxdFile(path)) return LoadVxdVersionInfo(path, size, block);
    return GetFileVersionInfo(path, handle, size, block);
}
