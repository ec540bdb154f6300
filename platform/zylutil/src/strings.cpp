// Strings of a module's string table.
#include "zylutil/strings.h"

#include <vector>

#include <afx/string.h>

BOOL strLoadString(HINSTANCE instance, UINT id, CString* text, DWORD) {
    if (!text) return FALSE;
    // A string that fills the buffer may have been cut: try a larger one.
    std::vector<char> buffer(1024);
    int length = 0;
    for (;;) {
        length = ::LoadString(instance, id, buffer.data(), int(buffer.size()));
        if (length < int(buffer.size()) - 1 || buffer.size() >= (1u << 20)) break;
        buffer.resize(buffer.size() * 4);
    }
    *text = length > 0 ? buffer.data() : "";
    return length > 0;
}
