// Splitting paths.
#include "zylutil/paths.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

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
    const size_t extensionAt = dot != std::string::npos && dot > nameAt ? dot : text.size();
    copyPart(text.substr(0, nameAt), folder, folderSize);
    copyPart(text.substr(nameAt, extensionAt - nameAt), name, nameSize);
    copyPart(text.substr(extensionAt), extension, extensionSize);
    return TRUE;
}
