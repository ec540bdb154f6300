/*
 * Lays out a dialog template in memory from a header and a chain of item() calls, so that tests
 * can create dialogs without resources. bytes() turns the collected items into 16-bit words, low
 * byte first, each time it is called. The recorder beside it answers message boxes for as long as
 * it lives, so a failing dialog cannot block a test.
 */
#pragma once
// Builds binary DIALOG templates for tests, as a resource compiler would.
#include <windows.h>

#include <string>
#include <vector>

namespace afxtest {

// Predefined control class atoms of templates.
constexpr WORD kButton = 0x80;
constexpr WORD kEdit = 0x81;
constexpr WORD kStatic = 0x82;
constexpr WORD kListBox = 0x83;
constexpr WORD kComboBox = 0x85;

class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, const char* title) : m_style(style), m_cx(cx), m_cy(cy),
                                                                          m_title(title) {}

    DialogTemplate& item(WORD classAtom, WORD id, DWORD style, short x, short y, short cx, short cy,
                         const char* text = "") {
        m_items.push_back({classAtom, id, DWORD(style | WS_CHILD | WS_VISIBLE), x, y, cx, cy, text});
        return *this;
    }

    // The bytes; valid while this object lives and is not changed.
    const void* bytes() {
        // Rebuilt from scratch on each call, which also makes a pointer from an earlier call
        // unusable.
        m_bytes.clear();
        dword(m_style);
        dword(0);
        // The item count precedes the position and size in the header, so all items must be
        // collected before the bytes are made.
        word(WORD(m_items.size()));
        word(0), word(0), word(WORD(m_cx)), word(WORD(m_cy));
        word(0);  // no menu
        word(0);  // default class
        text(m_title);
        // Each item record has to start on a four-byte boundary, hence the padding ahead of it.
        for (const Item& i : m_items) {
            while (m_bytes.size() % 4) m_bytes.push_back(0);
            dword(i.style);
            dword(0);
            word(WORD(i.x)), word(WORD(i.y)), word(WORD(i.cx)), word(WORD(i.cy));
            word(i.id);
            // 0xFFFF announces that a predefined class atom follows in place of a class name.
            word(0xFFFF), word(i.classAtom);
            text(i.text);
            word(0);  // no creation data
        }
        return m_bytes.data();
    }

private:
    struct Item {
        WORD classAtom;
        WORD id;
        DWORD style;
        short x, y, cx, cy;
        std::string text;
    };
    void word(WORD w) {
        m_bytes.push_back(BYTE(w & 0xFF));
        m_bytes.push_back(BYTE(w >> 8));
    }
    void dword(DWORD d) {
        word(WORD(d & 0xFFFF));
        word(WORD(d >> 16));
    }
    void text(const std::string& s) {  // ASCII texts only
        // Going through BYTE keeps a negative char from being sign-extended into the upper half of
        // the word.
        for (char c : s) word(WORD(BYTE(c)));
        word(0);
    }

    DWORD m_style;
    short m_cx, m_cy;
    std::string m_title;
    std::vector<Item> m_items;
    std::vector<BYTE> m_bytes;
};

// Records message boxes and answers them; optionally runs an action.
struct MessageBoxRecorder {
    std::vector<std::string> texts;
    HWND focusAtBox = nullptr;
    void (*after)(void*) = nullptr;
    void* afterContext = nullptr;

    // The handler keeps the address of this object, so a recorder must stay where it was built.
    MessageBoxRecorder() { winSetMessageBoxHandler(&MessageBoxRecorder::answer, this); }
    ~MessageBoxRecorder() { winSetMessageBoxHandler(nullptr, nullptr); }

    static int answer(HWND, LPCSTR text, LPCSTR, UINT type, void* context) {
        auto* self = static_cast<MessageBoxRecorder*>(context);
        self->texts.push_back(text ? text : "");
        // The action runs before the box is answered, so whatever it posts is already queued when
        // the dialog goes on.
        if (self->after) self->after(self->afterContext);
        return winMessageBoxDefaultAnswer(type);
    }
};

}  // namespace afxtest
