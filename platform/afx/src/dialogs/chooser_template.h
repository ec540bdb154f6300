#pragma once
// In-memory dialog templates of the common dialogs' own windows.
#include <windows.h>

#include <vector>

namespace afx_dialogs {

constexpr WORD kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kComboBoxClass = 0x85;

// Writes a DIALOG template; controls by predefined class atom or by name.
class ChooserTemplate {
public:
    ChooserTemplate(DWORD style, short cx, short cy, const char* title, WORD items) {
        dword(style);
        dword(0);
        word(items);
        word(0), word(0), word(WORD(cx)), word(WORD(cy));
        word(0);  // no menu
        word(0);  // default class
        text(title);
    }
    void item(WORD classAtom, WORD id, DWORD style, short x, short y, short cx, short cy, const char* title = "") {
        head(id, style, x, y, cx, cy);
        word(0xFFFF), word(classAtom);
        tail(title);
    }
    void item(const char* className, WORD id, DWORD style, short x, short y, short cx, short cy) {
        head(id, style, x, y, cx, cy);
        text(className);
        tail("");
    }
    const void* bytes() const { return m_bytes.data(); }

private:
    void head(WORD id, DWORD style, short x, short y, short cx, short cy) {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x)), word(WORD(y)), word(WORD(cx)), word(WORD(cy));
        word(id);
    }
    void tail(const char* title) {
        text(title);
        word(0);  // no creation data
    }
    void word(WORD w) {
        m_bytes.push_back(BYTE(w & 0xFF));
        m_bytes.push_back(BYTE(w >> 8));
    }
    void dword(DWORD d) {
        word(WORD(d & 0xFFFF));
        word(WORD(d >> 16));
    }
    void text(const char* s) {  // the template's texts are ASCII
        for (; *s; ++s) word(WORD(BYTE(*s)));
        word(0);
    }
    std::vector<BYTE> m_bytes;
};

}  // namespace afx_dialogs
