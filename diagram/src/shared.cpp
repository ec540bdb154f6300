// The library's shared state, the window records, and the message and
// resource helpers every part uses.
#include <cstring>

#include <zylbase/application.h>
#include <zylutil/messages.h>
#include <zylutil/windows.h>

#include "record.h"

namespace dgm {

Shared& shared() {
    // The state is built once, on the first call, and is not deleted here. The module is found
    // from this function's own address, so strings load from the module that contains this code.
    static Shared* state = [] {
        auto* s = new Shared;
        s->instance = winModuleFromAddress(reinterpret_cast<const void*>(&shared));
        return s;
    }();
    return *state;
}

Record* recordOf(HWND window) {
    if (!IsWindow(window)) return nullptr;
    char className[32] = "";
    GetClassName(window, className, sizeof className);
    // The window's extra bytes hold a record pointer only for this class, so the name must be
    // checked before they are read.
    if (std::strcmp(className, "Diagram") != 0) return nullptr;
    return reinterpret_cast<Record*>(GetWindowLongPtr(window, 2));
}

Record* selectedRecord() { return recordOf(dgmGetSelWindow()); }

UINT languageId(UINT id) {
    // Id 100 becomes 2100 for language 2, and 1100 for language 1 or a value without a case.
    switch (shared().language) {
        case 0: return id;
        case 2: return id + 2000;
        case 4: return id + 3000;
        case 5: return id + 4000;
        default: return id + 1000;
    }
}

std::string plainString(UINT id) {
    char text[260] = "";
    LoadString(shared().instance, id, text, sizeof text);
    return text;
}

std::string languageString(UINT id) {
    char text[256] = "";
    LoadString(shared().instance, languageId(id), text, sizeof text);
    return text;
}

int message(HWND owner, UINT id, const char* insert, UINT flags) {
    // With warnings off no box appears, and the result 1 equals IDOK.
    if (!utlWarningsEnabled()) return 1;
    std::string text = languageString(id);
    if (insert) {
        // Only the first "%s" is replaced.
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, insert);
        else
            text += std::string(" '") + insert + "'";
    }
    return MessageBox(owner ? owner : utlGetActiveFrameChild(), text.c_str(), appGetName(), flags);
}

// Bytes of the form 10xxxxxx continue a character and are skipped, so "é" (C3 A9) counts as 1.
size_t textLength(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace dgm
