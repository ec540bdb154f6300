/*
 * Takes paths apart and shortens them as plain text, without looking at the file system. Each
 * routine works on a std::string copy of the path and accepts both '/' and '\' as separators, even
 * mixed. Those that write in place only ever make the text shorter, so the caller's buffer is
 * large enough.
 */
#include "wem_paths.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" BOOL WEM_SplitPath(LPCSTR path, LPSTR folder, LPSTR name, LPSTR extension)
{
    if (path == nullptr)
        return FALSE;
    std::string all(path);
    size_t slash = all.find_last_of("/\\");
    std::string dir = slash == std::string::npos ? "" : all.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? all : all.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz", while ".profile" stays a
    // name without extension.
    std::string ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
    file.resize(file.size() - ext.size());
    // All three parts are checked before the first copy, so a FALSE leaves the outputs untouched,
    // even when the part that is too long was not asked for.
    if (dir.size() >= MAX_PATH || file.size() >= MAX_PATH || ext.size() >= MAX_PATH)
        return FALSE;
    if (folder != nullptr)
        std::strcpy(folder, dir.c_str());
    if (name != nullptr)
        std::strcpy(name, file.c_str());
    if (extension != nullptr)
        std::strcpy(extension, ext.c_str());
    return TRUE;
}

extern "C" int WEM_AnalizePath(LPCSTR path)
{
    if (path == nullptr || path[0] == '\0')
        return WEM_PATH_EMPTY;
    const std::string all(path);
    // Leaves room for the terminator: the longest usable path has MAX_PATH - 1 characters.
    if (all.size() >= MAX_PATH)
        return WEM_PATH_INVALID;
    for (unsigned char c : all)
        if (c < 0x20 || c == 0x7F)
            return WEM_PATH_INVALID;
    if (all[0] == '/' || all[0] == '\\')
        return WEM_PATH_FULL;
    return all.find_first_of("/\\") == std::string::npos ? WEM_PATH_NAME : WEM_PATH_RELATIVE;
}

extern "C" BOOL WEM_ClipFileName(LPSTR path, LPSTR name)
{
    if (path == nullptr || std::strlen(path) >= MAX_PATH)
        return FALSE;
    std::string all(path);
    const size_t slash = all.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? all : all.substr(slash + 1);
    // The name is copied out before the path is cut.
    if (name != nullptr)
        std::strcpy(name, file.c_str());
    if (slash == std::string::npos)
        path[0] = '\0';
    else
        path[slash == 0 ? 1 : slash] = '\0';
    return TRUE;
}

extern "C" LPSTR WEM_PathCompression(LPSTR path, int parts)
{
    if (path == nullptr)
        return nullptr;
    const std::string all(path);
    // Where each name begins.
    std::vector<size_t> starts;
    // A name begins at a character that follows a separator or opens the path, so doubled
    // separators produce no empty names.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] != '/' && all[i] != '\\' && (i == 0 || all[i - 1] == '/' || all[i - 1] == '\\'))
            starts.push_back(i);
    const size_t kept = size_t(parts < 2 ? 2 : parts);
    if (starts.size() <= kept)
        return path;
    // The first name with the separator after it, the dots, and the last
    // names with the separator before them.
    const size_t tail = starts[starts.size() - (kept - 1)];
    const std::string shortened = all.substr(0, starts[1]) + "..." + all.substr(tail - 1);
    // Names shorter than the dots are better shown whole.
    if (shortened.size() >= all.size())
        return path;
    std::strcpy(path, shortened.c_str());
    return path;
}
