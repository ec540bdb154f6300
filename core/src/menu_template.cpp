// The standard menu template: a header (version 0, offset of the items),
// then items of an option word, a command id (not for pop-ups) and a text
// of 16-bit characters ending with 0; the end flag closes a level.
#include "zylmain/menu_template.h"

#include <vector>

#include <win/codepage.h>

#include "toolbar_internal.h"

namespace zylmain {
namespace {

constexpr WORD kEndFlag = 0x0080;

class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool word(WORD& value) {
        if (m_at + 2 > m_size) return false;
        value = WORD(m_data[m_at] | (m_data[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool skip(size_t bytes) {
        if (bytes > m_size - m_at) return false;
        m_at += bytes;
        return true;
    }
    // A zero-terminated UTF-16 text as UTF-8, cut to kMenuTextBytes.
    bool text(std::string& out) {
        std::u16string units;
        for (WORD unit = 0;;) {
            if (!word(unit)) return false;
            if (unit == 0) break;
            units.push_back(char16_t(unit));
        }
        // Unpaired surrogates become U+FFFD.
        out = winUtf8FromUtf16(units);
        out.resize(utf8Prefix(out, kMenuTextBytes));
        return true;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace

bool walkMenuTemplate(const BYTE* data, size_t size, MenuTemplateVisitor& visitor) {
    if (!data) return false;
    TemplateReader reader(data, size);
    WORD version = 0, offset = 0;
    if (!reader.word(version) || !reader.word(offset) || version != 0 || !reader.skip(offset)) return false;
    // Each open level remembers whether its end also ends its parent (a
    // pop-up that was the last item of its level).
    std::vector<bool> levels{false};
    while (!levels.empty()) {
        WORD option = 0, id = 0;
        std::string text;
        if (!reader.word(option)) return false;
        if (option & MF_POPUP) {
            if (!reader.text(text)) return false;
            visitor.popupBegin(text, option & ~UINT(kEndFlag | MF_POPUP));
            levels.push_back((option & kEndFlag) != 0);
            continue;
        }
        if (!reader.word(id) || !reader.text(text)) return false;
        visitor.item(id, text, option & ~UINT(kEndFlag));
        if (!(option & kEndFlag)) continue;
        // The level ends, and with it every level that ended with it.
        for (bool closesParent = true; closesParent && !levels.empty();) {
            closesParent = levels.back();
            levels.pop_back();
            if (!levels.empty()) visitor.popupEnd();
        }
    }
    return true;
}

}  // namespace zylmain
