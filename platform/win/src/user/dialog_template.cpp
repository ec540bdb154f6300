// The binary DIALOG and DIALOGEX template layouts.
#include "resources/resource_data.h"
#include "user/dialog_internal.h"
#include "user/template_reader.h"

#include <algorithm>

namespace orv_user {

namespace {

// Checked before the item list is resized, so a bad count word cannot ask for up to 65535 items.
constexpr WORD kMaxItems = 1024;

// An atom outside the table becomes "#" and its decimal value: 0x86 gives "#134".
std::string predefinedClass(WORD atom) {
    switch (atom) {
        case 0x80: return "Button";
        case 0x81: return "Edit";
        case 0x82: return "Static";
        case 0x83: return "ListBox";
        case 0x84: return "ScrollBar";
        case 0x85: return "ComboBox";
        default: return "#" + std::to_string(atom);
    }
}

// Every read moves the reader on, so the order of these statements is the layout itself. The
// extended form puts the extended style before the style and widens the id from a word to a dword.
void readItem(TemplateReader& r, bool extended, DialogItemTemplate& item) {
    r.alignDword();
    if (extended) {
        r.dword();  // help id
        item.exStyle = r.dword();
        item.style = r.dword();
    } else {
        item.style = r.dword();
        item.exStyle = r.dword();
    }
    item.x = r.shortValue();
    item.y = r.shortValue();
    item.cx = r.shortValue();
    item.cy = r.shortValue();
    item.id = extended ? r.dword() : r.word();
    auto cls = r.nameOrId();
    item.className = cls.isId ? predefinedClass(cls.id) : cls.name;
    auto title = r.nameOrId();
    item.titleIsId = title.isId;
    item.titleId = title.id;
    item.title = title.name;
    WORD extra = r.word();
    const BYTE* p = extra ? r.take(extra) : nullptr;
    if (p) {
        // The creation data starts with its own size word.
        item.creationData.resize(extra + 2u);
        // Low byte first: an `extra` of 0x0104 is stored as 04 01. The size counts the data
        // without this word.
        item.creationData[0] = static_cast<BYTE>(extra & 0xFF);
        item.creationData[1] = static_cast<BYTE>(extra >> 8);
        std::copy(p, p + extra, item.creationData.begin() + 2);
    }
}

}  // namespace

// Fields absent from the template are not reset, so `out` should be freshly constructed. On false
// it may be partly filled.
bool parseDialogTemplate(const void* bytes, DialogTemplate& out) {
    if (!bytes) return false;
    TemplateReader r(bytes, orv_win_res::resourceBytesFrom(bytes));
    WORD first = r.word();
    WORD second = r.word();
    // A plain template starts with its style, whose two halves are then already in `first` and
    // `second`; the extended form has this marker pair there instead.
    bool extended = first == 1 && second == 0xFFFF;
    WORD count = 0;
    if (extended) {
        r.dword();  // help id
        out.exStyle = r.dword();
        out.style = r.dword();
    } else {
        out.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        out.exStyle = r.dword();
    }
    count = r.word();
    if (count > kMaxItems) return false;
    out.x = r.shortValue();
    out.y = r.shortValue();
    out.cx = r.shortValue();
    out.cy = r.shortValue();
    auto menu = r.nameOrId();
    out.menuId = menu.isId ? menu.id : 0;
    out.menuName = menu.name;
    auto cls = r.nameOrId();
    out.classAtom = cls.isId ? cls.id : 0;
    out.className = cls.name;
    out.title = r.text();
    // The font fields exist only with DS_SETFONT. Reading them without it would shift all the
    // items that follow.
    if (out.style & DS_SETFONT) {
        out.hasFont = true;
        out.pointSize = r.word();
        if (extended) {
            out.weight = r.word();
            out.italic = (r.word() & 0xFF) != 0;  // italic byte, then the character set byte
        }
        out.faceName = r.text();
    }
    out.items.resize(count);
    for (auto& item : out.items) readItem(r, extended, item);
    // A template that ends too early is detected here, once, after all the reads.
    return !r.overran();
}

}  // namespace orv_user

// Each output is optional. The size is in dialog units, as the template holds it.
BOOL winDialogTemplateFacts(const void* templateBytes, DWORD* style, SIZE* size, LPSTR caption, int captionSize) {
    orv_user::DialogTemplate t;
    if (!orv_user::parseDialogTemplate(templateBytes, t)) return FALSE;
    if (style) *style = t.style;
    if (size) *size = {t.cx, t.cy};
    if (caption && captionSize > 0) {
        // One byte is kept for the terminator. The loop then backs off a cut inside a UTF-8
        // character: "é" (C3 A9) with captionSize 2 starts at n = 1 and ends at 0.
        size_t n = std::min(t.title.size(), static_cast<size_t>(captionSize - 1));
        while (n > 0 && n < t.title.size() && (static_cast<unsigned char>(t.title[n]) & 0xC0) == 0x80) --n;
        t.title.copy(caption, n);
        caption[n] = '\0';
    }
    return TRUE;
}
