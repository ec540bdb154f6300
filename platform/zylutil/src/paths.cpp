// Splitting paths.
#include "zylutil/paths.h"

#include "zylutil/system.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Cuts paths into parts, makes them absolute and ends them with a separator, in buffers the caller
// owns. The split works on a copy of the text and hands each part to one bounded copier, which
// skips a null or zero-size buffer and otherwise shortens the part to fit with its terminator. A
// shortened part is not reported.
void copyPart(const std::string& part, LPSTR buffer, DWORD size) {
    if (!buffer || !size) return;
    const size_t n = std::min<size_t>(part.size(), size - 1);
    std::memcpy(buffer, part.data(), n);
    buffer[n] = '\0';
}

}  // namespace

BOOL sysSplitPathEx(LPCSTR path, LPSTR folder, DWORD folderSize, LPSTR name, DWORD nameSize, LPSTR extension,
                    DWORD extensionSize) {
    if (!path) return FALSE;
    const std::string text = path;
    const size_t slash = text.find_last_of("/\\");
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = text.find_last_of('.');
    // A dot counts only past the name's first character: "/a.b/c" has no extension and ".rc" is
    // all name, while "/a/b.txt" gives "/a/", "b" and ".txt".
    const size_t extensionAt = dot != std::string::npos && dot > nameAt ? dot : text.size();
    copyPart(text.substr(0, nameAt), folder, folderSize);
    copyPart(text.substr(nameAt, extensionAt - nameAt), name, nameSize);
    copyPart(text.substr(extensionAt), extension, extensionSize);
    return TRUE;
}

DWORD sysCvtToAbsPath(LPCSTR path, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string full = path ? path : "";
    // A relative path is resolved against the program file's folder, not the current directory.
    if (!full.empty() && full[0] != '/' && full[0] != '\\') {
        char program[MAX_PATH];
        if (!utlGetModuleFileName(nullptr, program, sizeof program)) full.clear();
        else {
            const char* slash = std::strrchr(program, '/');
            full = std::string(program, slash ? size_t(slash - program) : 0) + "/" + full;
        }
    }
    return sysCvtToLongFileName(full.c_str(), buffer, size);
}

BOOL sysAppendBackslash(LPSTR path, DWORD size) {
    if (!path) return FALSE;
    const size_t length = std::strlen(path);
    if (length == 0 || path[length - 1] == '/' || path[length - 1] == '\\') return TRUE;
    // Room is needed for the slash and the terminator: "abc" needs a size of 5.
    if (length + 2 > size) return FALSE;
    path[length] = '/';
    path[length + 1] = '\0';
    return TRUE;
}
