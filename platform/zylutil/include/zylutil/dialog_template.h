#pragma once
// Dialog templates built in memory, in the classic binary layout, for small
// dialogs that have no template among a library's resources.
#include <windows.h>

#include <vector>

namespace zylutil_dialogs {

class TemplateWriter {
public:
    void word(WORD value) { bytes_.push_back(value); }
    void dword(DWORD value) {
        word(WORD(value & 0xFFFF));
        word(WORD(value >> 16));
    }
    void text(const char* ascii) {
        for (const char* c = ascii; *c != '\0'; ++c) word(WORD(static_cast<unsigned char>(*c)));
        word(0);
    }
    void align() {
        if (bytes_.size() % 2 != 0) word(0);
    }
    // The header of a modal dialog of `items` controls with the dialog
    // font.
    void header(WORD items, short cx, short cy, const char* title) {
        dword(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
        dword(0);
        word(items);
        word(0);
        word(0);
        word(WORD(cx));
        word(WORD(cy));
        word(0);
        word(0);
        text(title);
        word(8);
        text("MS Shell Dlg");
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const char* title) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x));
        word(WORD(y));
        word(WORD(cx));
        word(WORD(cy));
        word(id);
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0);
    }
    const void* data() const { return bytes_.data(); }

private:
    std::vector<WORD> bytes_;
};

}  // namespace zylutil_dialogs
