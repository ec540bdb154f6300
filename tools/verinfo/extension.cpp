#include "verinfo.h"

#include <strings.h>

#include <cstring>

BOOL GetExtension(const char* path, std::string* extension) {
    const char* dot = std::strrchr(path, '.');
    // A separator after the last dot means the dot belongs to a folder name.
    if (!dot || std::strpbrk(dot, "\\/")) return FALSE;
    if (extension) *extension = dot;
    return TRUE;
}

bool HasExtension(const char* path, const char* wanted) {
    std::string extension;
    return GetExtension(path, &extension) && strcasecmp(extension.c_str(), wanted) == 0;
}
