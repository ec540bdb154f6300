// Macro programs by name, in the folder "Macros" of the configuration folder.
#include "zylbase/modules.h"

#include <win/profile.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

extern "C" int modGetFullPath(LPCSTR name, LPSTR path, int size) {
    if (name == nullptr || path == nullptr || size <= 0)
        return -1;
    while (*name == ' ' || *name == '\t')
        ++name;
    std::string file = name;
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t'))
        file.pop_back();
    // A name is a file of the macro folder, never a way out of it.
    if (file.empty() || file.find_first_of("/\\") != std::string::npos || file == "." || file == "..")
        return -1;
    if (file.find('.') == std::string::npos)
        file += ".qrn";
    const std::string full = std::string(winConfigFolder()) + "/Macros/" + file;
    struct stat info {};
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || full.size() + 1 > size_t(size))
        return -1;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return 0;
}
