// DIALOG and DIALOGEX: the standard dialog template layouts.
#include "parser.h"

namespace orvrc {

namespace {

constexpr uint32_t kChildVisible = 0x50000000;  // WS_CHILD | WS_VISIBLE
constexpr uint32_t kDefaultDialogStyle = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kSetFont = 0x40;

enum : uint16_t { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85 };

// A control statement that stands for one fixed window class. The style of such a control is
// kChildVisible plus defaultStyle when the statement ends after its size, or kChildVisible plus
// baseStyle plus the given bits when a style follows. RTEXT thus gets 0x50020002 without a style,
// but 0x50000002 plus the given bits with one, so its group bit 0x20000 has to be asked for again.
struct ControlKind {
    const char* keyword;
    uint16_t windowClass;
    bool hasText;
    uint32_t defaultStyle;  // when the statement gives no style
    uint32_t baseStyle;     // added to a given style
};

// A statement with hasText false starts directly with its id, so a wrong flag here would make
// control() read the id as the text. CONTROL and ICON have their own operand order and are handled
// in control() instead.
const ControlKind kControls[] = {
    {"LTEXT", kStatic, true, 0x20000, 0},
    {"RTEXT", kStatic, true, 0x20002, 2},
    {"CTEXT", kStatic, true, 0x20001, 1},
    {"PUSHBUTTON", kButton, true, 0x10000, 0x10000},
    {"DEFPUSHBUTTON", kButton, true, 0x10001, 0x10001},
    {"CHECKBOX", kButton, true, 0x10002, 0x10002},
    {"AUTOCHECKBOX", kButton, true, 0x10003, 0x10003},
    {"RADIOBUTTON", kButton, true, 0x10004, 4},
    {"AUTORADIOBUTTON", kButton, true, 0x10009, 9},
    {"GROUPBOX", kButton, true, 7, 7},
    {"EDITTEXT", kEdit, false, 0x810000, 0x810000},
    {"COMBOBOX", kComboBox, false, 0x10001, 0},
    {"LISTBOX", kListBox, false, 0x800001, 0x800001},
    {"SCROLLBAR", kScrollBar, false, 0, 0},
};

// A control's class or text: a number (0xFFFF + ordinal) or a string.
struct IdOrText {
    bool ordinal = false;
    uint16_t number = 0;
    std::u16string text;
};

// The first 16-bit word tells a reader which form follows: 0xFFFF announces a number, anything
// else is already part of the string.
void write(Bytes& out, const IdOrText& v) {
    if (v.ordinal) {
        out.u16(0xFFFF);
        out.u16(v.number);
    } else {
        out.text(v.text);
    }
}

// The menu and class fields have no presence flag in the header, so a missing one still takes a
// single zero word. Leaving it out would shift the fields behind it.
void writeOptionalId(Bytes& out, const std::optional<ResId>& id) {
    if (id) out.id(*id);
    else out.u16(0);
}

}  // namespace

// The statements before BEGIN may come in any order, while the template has a fixed one. They are
// therefore gathered in locals first and written when BEGIN is reached. The controls then go
// straight into the same buffer, and their number is filled in at the end.
void Parser::dialog(const ResId& name, bool extended) {
    Options o = options();
    uint32_t x = word();
    skipComma();
    uint32_t y = word();
    skipComma();
    uint32_t cx = word();
    skipComma();
    uint32_t cy = word();
    uint32_t helpId = 0;
    // The help id belongs to DIALOGEX. A fifth number after a plain DIALOG stays unread and ends
    // in the error of the loop below.
    if (extended && accept(",")) helpId = word();

    std::optional<uint32_t> givenStyle;
    uint32_t exStyle = 0;
    std::optional<std::u16string> caption;
    std::optional<ResId> menuName, className;
    bool font = false;
    uint32_t pointSize = 0, weight = 0, italic = 0, charset = 1;
    std::u16string face;
    while (!atBegin()) {
        if (accept("STYLE")) {
            // The base is 0 here, so a STYLE statement replaces the default dialog style instead
            // of adding to it.
            givenStyle = style(0);
        } else if (accept("EXSTYLE")) {
            exStyle = word();
        } else if (accept("CAPTION")) {
            caption = string();
        } else if (accept("MENU")) {
            menuName = nameOrNumber();
        } else if (accept("CLASS")) {
            className = nameOrNumber();
        } else if (accept("FONT")) {
            font = true;
            pointSize = word();
            skipComma();
            face = string();
            // Weight, italic and charset depend on their position: a later one can be given only
            // after the earlier ones. A plain DIALOG accepts them too, but its template has no
            // place for them and they are dropped.
            if (accept(",")) {
                weight = word();
                if (accept(",")) {
                    italic = word();
                    if (accept(",")) charset = word();
                }
            }
        } else if (!optionStatement(o)) {
            fail("dialog statement expected");
        }
    }
    // The font bit tells a reader whether font fields follow the caption, so it has to be set
    // whenever they are written below, even if STYLE leaves it out. With CAPTION and FONT but no
    // STYLE the result is 0x80880000 | 0x00C00000 | 0x40 = 0x80C80040.
    uint32_t dialogStyle = givenStyle.value_or(kDefaultDialogStyle) | (caption ? kCaption : 0) | (font ? kSetFont : 0);

    Bytes out;
    if (extended) {
        // Version 1 followed by 0xFFFF marks the extended layout. In that layout the extended
        // style comes before the style; in the plain one it is the other way round.
        out.u16(1);
        out.u16(0xFFFF);
        out.u32(helpId);
        out.u32(exStyle);
        out.u32(dialogStyle);
    } else {
        out.u32(dialogStyle);
        out.u32(exStyle);
    }
    // The number of controls is not known yet. A zero holds its place, and patch16() overwrites it
    // once the controls are written.
    size_t countAt = out.size();
    out.u16(0);
    out.u16(x);
    out.u16(y);
    out.u16(cx);
    out.u16(cy);
    writeOptionalId(out, menuName);
    writeOptionalId(out, className);
    out.text(caption.value_or(u""));
    if (font) {
        out.u16(pointSize);
        if (extended) {
            out.u16(weight);
            out.u8(static_cast<uint8_t>(italic));
            out.u8(static_cast<uint8_t>(charset));
        }
        out.text(face);
    }
    expectBegin();
    uint32_t count = 0;
    while (!atEnd()) {
        control(out, extended);
        ++count;
    }
    expectEnd();
    out.patch16(countAt, count);
    add(ResId::fromNumber(5), name, o, std::move(out.data));
}

// Reads one control statement and appends its item to the template. The three branches differ in
// operand order and default style but fill the same locals, so the code that writes the item is
// shared. The keyword reference stays usable after next(), which moves the position and leaves the
// tokens alone.
void Parser::control(Bytes& out, bool extended) {
    const Token& keyword = peek();
    if (keyword.kind != TokenKind::Identifier) fail("control expected");
    next();
    auto textOrNumber = [this] {
        IdOrText v;
        if (peek().kind == TokenKind::String) {
            v.text = next().wide;
        } else {
            v.ordinal = true;
            v.number = static_cast<uint16_t>(word());
        }
        return v;
    };
    IdOrText windowClass, text;
    uint32_t id = 0, x = 0, y = 0, cx = 0, cy = 0, controlStyle = 0, exStyle = 0, helpId = 0;
    // Reads the optional extended style and the help id behind it. Both forms of dialog accept the
    // help id, but it is written for DIALOGEX only.
    auto trailing = [&] {
        if (!accept(",")) return;
        exStyle = word();
        if (accept(",")) helpId = word();
    };
    auto position = [&](bool withSize) {
        x = word();
        skipComma();
        y = word();
        if (!withSize) return;
        skipComma();
        cx = word();
        skipComma();
        cy = word();
    };

    if (keyword.is("CONTROL")) {
        text = textOrNumber();
        skipComma();
        id = word();
        skipComma();
        if (peek().kind == TokenKind::String) {
            windowClass.text = ResId::fromName(next().wide).name;  // class names are upper-cased
        } else {
            windowClass.ordinal = true;
            windowClass.number = static_cast<uint16_t>(word());
        }
        skipComma();
        // Child and visible are the base, so a script can still remove them: NOT 0x10000000 gives
        // 0x40000000, a hidden control.
        controlStyle = style(kChildVisible);
        skipComma();
        position(true);
        trailing();
    } else if (keyword.is("ICON")) {
        // The icon control sizes itself: any size given is not kept.
        text = textOrNumber();
        // The text names an icon resource here. It goes through fromName() like the resource names
        // read by nameOrNumber(), so that the two spellings match.
        if (!text.ordinal) text.text = ResId::fromName(text.text).name;
        skipComma();
        id = word();
        skipComma();
        position(false);
        windowClass.ordinal = true;
        windowClass.number = kStatic;
        controlStyle = kChildVisible | 3;  // SS_ICON
        // A style can follow only after a size, so both size numbers must be read to reach it. cx
        // and cy stay 0.
        if (accept(",")) {
            word();
            skipComma();
            word();
            if (accept(",")) {
                controlStyle = style(kChildVisible | 3);
                trailing();
            }
        }
    } else {
        const ControlKind* kind = nullptr;
        for (const auto& k : kControls)
            if (keyword.is(k.keyword)) kind = &k;
        if (!kind) throw Error(keyword.where, "unknown control " + keyword.text);
        if (kind->hasText) {
            text = textOrNumber();
            skipComma();
        }
        id = word();
        skipComma();
        position(true);
        windowClass.ordinal = true;
        windowClass.number = kind->windowClass;
        controlStyle = kChildVisible | kind->defaultStyle;
        if (accept(",")) {
            // The table's bits are part of the base, so NOT can clear them as well: EDITTEXT with
            // NOT 0x800000 ends up as 0x50010000 instead of 0x50810000.
            controlStyle = style(kChildVisible | kind->baseStyle);
            trailing();
        }
    }

    // Items start on a 4-byte boundary. The strings before them, in the header or in the previous
    // item, can end at an odd word, so the padding is needed before the first item too.
    out.align4();
    if (extended) {
        out.u32(helpId);
        out.u32(exStyle);
        out.u32(controlStyle);
    } else {
        out.u32(controlStyle);
        out.u32(exStyle);
    }
    out.u16(x);
    out.u16(y);
    out.u16(cx);
    out.u16(cy);
    // The id is 32 bits wide in the extended layout and 16 bits in the plain one.
    if (extended) out.u32(id);
    else out.u16(id);
    write(out, windowClass);
    write(out, text);
    out.u16(0);  // no creation data
}

}  // namespace orvrc
