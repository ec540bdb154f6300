// The description lines beside a file preview.
#include "zylbase/preview_description.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Collects the lines of a preview description and joins them into one text. The caller's handle
// must start as null: the first add call creates the list behind it, and later ones append. The
// list lives until PreviewDeleteDescription frees it and nulls the handle, after which the handle
// can serve again.
struct tagPREVIEWDESC {
    std::vector<std::string> lines;
};

namespace {

tagPREVIEWDESC* listOf(HPREVIEWDESC* list) {
    if (!list) return nullptr;
    if (!*list) *list = new tagPREVIEWDESC;
    return *list;
}

}  // namespace

extern "C" void PreviewDeleteDescription(HPREVIEWDESC* list) {
    if (!list) return;
    delete *list;
    *list = nullptr;
}

extern "C" BOOL PreviewAddDescriptionValue(HPREVIEWDESC* list, LPCSTR name, LPCSTR value) {
    tagPREVIEWDESC* l = listOf(list);
    if (!l) return FALSE;
    // A null name or value becomes empty but the tab stays, so a line without a tab can only be a
    // separator.
    l->lines.push_back(std::string(name ? name : "") + "\t" + (value ? value : ""));
    return TRUE;
}

extern "C" BOOL PreviewAddDescriptionLine(HPREVIEWDESC* list) {
    tagPREVIEWDESC* l = listOf(list);
    if (!l) return FALSE;
    l->lines.push_back("-");
    return TRUE;
}

extern "C" DWORD PreviewGetDescriptionText(HPREVIEWDESC list, LPSTR buffer, DWORD size) {
    std::string text;
    if (list)
        for (const std::string& line : list->lines) text += line + "\n";
    if (buffer && size) {
        // Cut to leave room for the terminator. The result is the full length without it, so a
        // call with a null buffer tells the caller to allocate one byte more.
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return static_cast<DWORD>(text.size());
}
