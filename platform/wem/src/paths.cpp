#include "wem_paths.h"

#include <cstring>
#include <string>

extern "C" BOOL WEM_SplitPath(LPCSTR path, LPSTR folder, LPSTR name, LPSTR extension)
{
    if (path == nullptr)
        return FALSE;
    std::string all(path);
    size_t slash = all.find_last_of("/\\");
    std::string dir = slash == std::string::npos ? "" : all.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? all : all.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    std::string ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
    file.resize(file.size() - ext.size());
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
