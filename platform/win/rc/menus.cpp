// MENU and MENUEX: the standard menu template layouts.
#include "parser.h"

namespace orvrc {

namespace {

enum : uint16_t {
    kGrayed = 0x0001,
    kInactive = 0x0002,
    kChecked = 0x0008,
    kPopup = 0x0010,
    kMenuBarBreak = 0x0020,
    kMenuBreak = 0x0040,
    kLast = 0x0080,
    kHelp = 0x4000,
};
constexpr uint16_t kExPopup = 0x01;

}  // namespace

void Parser::menu(const ResId& name) {
    Options o = options();
    Bytes out;
    out.u16(0);  // version
    out.u16(0);  // header size
    menuItems(out);
    add(ResId::fromNumber(4), name, o, std::move(out.data));
}

// Writes one level of a menu. The items of a pop-up follow directly after its own entry, and no
// count is stored, so a reader finds the end of a level by the kLast flag on its last entry.
void Parser::menuItems(Bytes& out) {
    expectBegin();
    // SIZE_MAX means that the level has no entry yet, so an empty level leaves nothing to mark.
    size_t lastFlags = SIZE_MAX;
    while (!atEnd()) {
        bool popup = accept("POPUP");
        if (!popup) expect("MENUITEM");
        lastFlags = out.size();
        if (!popup && accept("SEPARATOR")) {
            // A separator is an entry with zero flags, zero id and empty text.
            out.u16(0);
            out.u16(0);
            out.u16(0);
            continue;
        }
        std::u16string text = string();
        uint32_t id = 0;
        if (!popup) {
            skipComma();
            id = word();
        }
        uint16_t flags = popup ? kPopup : 0;
        for (;;) {
            // Skipping commas here lets the option words be separated by commas or just by spaces.
            if (accept(",")) continue;
            if (accept("GRAYED")) flags |= kGrayed;
            else if (accept("INACTIVE")) flags |= kInactive;
            else if (accept("CHECKED")) flags |= kChecked;
            else if (accept("MENUBARBREAK")) flags |= kMenuBarBreak;
            else if (accept("MENUBREAK")) flags |= kMenuBreak;
            else if (accept("HELP")) flags |= kHelp;
            else break;
        }
        out.u16(flags);
        // A pop-up entry has no id field; a reader knows this from its kPopup flag.
        if (!popup) out.u16(id);
        out.text(text);
        if (popup) menuItems(out);
    }
    expectEnd();
    // kLast fits in the low byte, which comes first in the file, so one byte is enough to patch.
    if (lastFlags != SIZE_MAX) out.data[lastFlags] |= kLast;
}

void Parser::menuEx(const ResId& name) {
    Options o = options();
    Bytes out;
    out.u16(1);  // version
    // The offset counts from the end of this field, so 4 skips the help id.
    out.u16(4);  // offset of the items
    out.u32(0);  // help id
    menuExItems(out);
    add(ResId::fromNumber(4), name, o, std::move(out.data));
}

void Parser::menuExItems(Bytes& out) {
    expectBegin();
    size_t lastFlags = SIZE_MAX;
    while (!atEnd()) {
        bool popup = accept("POPUP");
        if (!popup) expect("MENUITEM");
        std::u16string text = string();
        uint32_t values[4] = {0, 0, 0, 0};  // id, type, state, help id (pop-ups)
        // Values are read up to the first missing comma and the rest stay 0. The script order
        // differs from the layout: "Open", 1, 2, 3 is written as type 2, state 3, id 1.
        for (int i = 0; i < (popup ? 4 : 3) && accept(","); ++i) values[i] = word();
        out.u32(values[1]);
        out.u32(values[2]);
        out.u32(values[0]);
        lastFlags = out.size();
        out.u16(popup ? kExPopup : 0);
        out.text(text);
        // The text can end off a 4-byte boundary, and 32-bit fields follow in either case: the
        // help id of a pop-up or the next item.
        out.align4();
        if (popup) {
            out.u32(values[3]);
            menuExItems(out);
        }
    }
    expectEnd();
    if (lastFlags != SIZE_MAX) out.data[lastFlags] |= kLast;
}

}  // namespace orvrc
