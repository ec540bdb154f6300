/*
 * Turns the token list of a script into a list of resources by recursive descent, one statement at
 * a time. compile() loops over statement(), which reads name and type and hands over to the method
 * for that type; this builds the bytes and passes them to add(). The methods share one position in
 * the tokens, which the expression reader also advances. Strings are the exception: they are
 * collected in blocks during the parse and become resources at the end.
 */
#include "parser.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace orvrc {

namespace {

const ResId kRcData = ResId::fromNumber(10);
const ResId kString = ResId::fromNumber(6);

}  // namespace

Parser::Parser(std::vector<Token> tokens, std::vector<std::string> includeDirs)
    : tokens_(std::move(tokens)), includeDirs_(std::move(includeDirs)) {}

// Looking past the end gives the last token again, so callers can look ahead without a bounds
// check. The list must hold at least one token.
const Token& Parser::peek(size_t ahead) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }

// The position stops at the last token, so reading on at the end of the file keeps returning it.
// The reference points into the token list and stays valid after the move.
const Token& Parser::next() {
    const Token& t = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
}

// Consumes the token only on a match, so a chain of accept() calls can try alternatives at the
// same place.
bool Parser::accept(const char* word) {
    if (!peek().is(word)) return false;
    next();
    return true;
}

void Parser::expect(const char* word) {
    if (!accept(word)) fail(std::string("expected ") + word);
}

void Parser::expectBegin() {
    if (!accept("BEGIN") && !accept("{")) fail("expected BEGIN");
}

void Parser::expectEnd() {
    if (!accept("END") && !accept("}")) fail("expected END");
}

// The message names the current token and its place, so call this before the offending token is
// consumed.
void Parser::fail(const std::string& message) const {
    const Token& t = peek();
    std::string near = t.kind == TokenKind::End ? "end of file" : t.text.empty() ? "a string" : t.text;
    throw Error(t.where, message + " near " + near);
}

// An identifier left at this point is an undefined macro, and testing for it first gives the
// clearer message.
Value Parser::number() {
    if (peek().kind == TokenKind::Identifier) throw Error(peek().where, "undefined symbol " + peek().text);
    if (!ExpressionReader::startsExpression(peek())) fail("number expected");
    return ExpressionReader(tokens_, pos_).read();
}

std::u16string Parser::string() {
    if (peek().kind != TokenKind::String) fail("string expected");
    return next().wide;
}

ResId Parser::nameOrNumber() {
    const Token& t = peek();
    if (t.kind == TokenKind::Identifier) return ResId::fromName(utf16FromUtf8(next().text));
    if (t.kind == TokenKind::String) return ResId::fromName(next().wide);
    return ResId::fromNumber(word());
}

// Looks first in the folder of the file that names the data file, then in the include folders in
// their order. The path found is recorded for the dependency list.
std::string Parser::dataFile(const Token& nameToken) {
    const std::string& name = nameToken.text;
    std::vector<std::string> dirs{nameToken.where.folder()};
    dirs.insert(dirs.end(), includeDirs_.begin(), includeDirs_.end());
    // The single empty folder stands for using the name as it is, without a search.
    if (fs::path(name).is_absolute()) dirs = {""};
    for (const auto& dir : dirs) {
        fs::path p = dir.empty() ? fs::path(name) : fs::path(dir) / name;
        if (fs::is_regular_file(p)) {
            dataFiles_.push_back(p.string());
            return p.string();
        }
    }
    throw Error(nameToken.where, "cannot find file " + name);
}

std::vector<uint8_t> Parser::readFile(const Token& nameToken) {
    std::ifstream in(dataFile(nameToken), std::ios::binary);
    if (!in) throw Error(nameToken.where, "cannot read file " + nameToken.text);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads terms joined by |, each with an optional NOT. The cleared bits are applied last, so the
// order of the terms does not matter: with base 0x50000000, "NOT 0x10000000 | 3" gives 0x40000003.
uint32_t Parser::style(uint32_t base) {
    uint32_t on = 0, off = 0;
    do {
        bool negated = accept("NOT");
        if (!ExpressionReader::startsExpression(peek())) fail("number expected");
        uint32_t term = ExpressionReader(tokens_, pos_).readTerm().number;
        if (negated) off |= term;
        else on |= term;
    } while (accept("|"));
    return (base | on) & ~off;
}

// Reads option words until one does not fit and leaves that one unread. Later words override
// earlier ones, as with PRELOAD and LOADONCALL. A LANGUAGE here changes this resource alone, while
// language_ stays as it is.
Parser::Options Parser::options(uint16_t flags) {
    Options o;
    o.memoryFlags = flags;
    o.language = language_;
    for (;;) {
        if (accept("MOVEABLE")) o.memoryFlags |= kMoveable;
        else if (accept("FIXED")) o.memoryFlags &= ~kMoveable;
        else if (accept("PURE")) o.memoryFlags |= kPure;
        else if (accept("IMPURE")) o.memoryFlags &= ~kPure;
        else if (accept("PRELOAD")) o.memoryFlags |= kPreload;
        else if (accept("LOADONCALL")) o.memoryFlags &= ~kPreload;
        else if (accept("DISCARDABLE")) o.memoryFlags |= kDiscardable;
        else if (!optionStatement(o)) return o;
    }
}

// Kept apart from options() because dialog() accepts these three statements between its own.
bool Parser::optionStatement(Options& o) {
    if (accept("LANGUAGE")) o.language = languageId();
    else if (accept("VERSION")) o.version = word();
    else if (accept("CHARACTERISTICS")) o.characteristics = word();
    else return false;
    return true;
}

uint16_t Parser::languageId() {
    uint32_t primary = word();
    skipComma();
    // The primary language fills the low 10 bits and the sublanguage the bits above: 9, 1 gives
    // 0x0409.
    return static_cast<uint16_t>(primary | (word() << 10));
}

void Parser::add(const ResId& type, const ResId& name, const Options& o, std::vector<uint8_t> data) {
    Resource r;
    r.type = type;
    r.name = name;
    r.language = o.language;
    r.memoryFlags = o.memoryFlags;
    r.version = o.version;
    r.characteristics = o.characteristics;
    r.data = std::move(data);
    resources_.push_back(std::move(r));
}

// String blocks wait until the whole script is read, since several STRINGTABLE statements may fill
// the same one. The result is moved out of the parser, so this can be called once.
std::vector<Resource> Parser::compile() {
    while (peek().kind != TokenKind::End) statement();
    for (auto& [key, block] : stringBlocks_) {
        Bytes out;
        for (const auto& s : block.strings) {
            // Strings are stored with a length in front and no terminator. An unused slot still
            // needs its zero length, because a string is found by counting through the block.
            out.u16(s ? s->size() : 0);
            if (s)
                for (char16_t c : *s) out.u16(c);
        }
        // Memory flags and the like come from the table that first opened the block; the language
        // is part of the key.
        Options o = block.options;
        o.language = key.first;
        add(kString, ResId::fromNumber(key.second), o, std::move(out.data));
    }
    return std::move(resources_);
}

// LANGUAGE and STRINGTABLE have no name in front, so they are tested before a name is read. A type
// word that is not known becomes a user-defined type of that name.
void Parser::statement() {
    if (accept("LANGUAGE")) {
        language_ = languageId();
        return;
    }
    if (accept("STRINGTABLE")) return stringTable();
    ResId name = nameOrNumber();
    const Token& type = peek();
    if (type.kind == TokenKind::Identifier) {
        next();
        if (type.is("DIALOG")) return dialog(name, false);
        if (type.is("DIALOGEX")) return dialog(name, true);
        if (type.is("MENU")) return menu(name);
        if (type.is("MENUEX")) return menuEx(name);
        if (type.is("ACCELERATORS")) return accelerators(name);
        if (type.is("BITMAP")) return bitmap(name);
        if (type.is("ICON")) return iconOrCursor(name, false);
        if (type.is("CURSOR")) return iconOrCursor(name, true);
        if (type.is("TOOLBAR")) return toolbar(name);
        if (type.is("VERSIONINFO")) return versionInfo(name);
        if (type.is("RCDATA")) return userData(kRcData, name);
        return userData(ResId::fromName(utf16FromUtf8(type.text)), name);
    }
    if (type.kind == TokenKind::String) return userData(ResId::fromName(next().wide), name);
    if (type.kind == TokenKind::Number) return userData(ResId::fromNumber(word()), name);
    fail("resource type expected");
}

void Parser::stringTable() {
    Options o = options();
    expectBegin();
    while (!atEnd()) {
        // The place is kept before the id is consumed, so that both errors below point at the id
        // and not at what follows the text.
        Location where = peek().where;
        uint32_t id = word();
        skipComma();
        std::u16string text = string();
        if (id > 0xFFFF) throw Error(where, "string id out of range");
        // Sixteen consecutive ids share a block, and blocks count from 1: id 100 goes to block 100
        // / 16 + 1 = 7, slot 4. The language is part of the key, so the same id may appear once
        // per language.
        auto key = std::make_pair(o.language, static_cast<uint16_t>(id / 16 + 1));
        auto [it, fresh] = stringBlocks_.try_emplace(key);
        if (fresh) it->second.options = o;
        auto& slot = it->second.strings[id % 16];
        if (slot) throw Error(where, "duplicate string id " + std::to_string(id));
        slot = text;
    }
    expectEnd();
}

// A string directly after the options is the name of a file that holds the data; otherwise the
// data is listed between BEGIN and END.
void Parser::userData(const ResId& type, const ResId& name) {
    Options o = options();
    if (peek().kind == TokenKind::String) {
        add(type, name, o, readFile(next()));
        return;
    }
    expectBegin();
    Bytes out;
    while (!atEnd()) {
        if (peek().kind == TokenKind::String) {
            const Token& t = next();
            // Strings are written without a terminator, so a script that wants one must include
            // it. Wide literals take two bytes per unit, others one byte per character.
            if (t.wideLiteral) {
                for (char16_t c : t.wide) out.u16(c);
            } else {
                for (char c : t.text) out.u8(static_cast<uint8_t>(c));
            }
        } else {
            Value v = number();
            // The L suffix decides the width: 1 takes two bytes and 1L four. One such operand
            // makes a whole expression long.
            if (v.isLong) out.u32(v.number);
            else out.u16(v.number);
        }
        skipComma();
    }
    expectEnd();
    add(type, name, o, std::move(out.data));
}

// Writes entries of four 16-bit words: flags, key, id and a zero as padding. No count is stored,
// so the last entry has to carry a mark.
void Parser::accelerators(const ResId& name) {
    Options o = options();
    expectBegin();
    Bytes out;
    size_t lastFlags = 0;
    bool any = false;
    while (!atEnd()) {
        enum : uint16_t { kVirtKey = 1, kNoInvert = 2, kShift = 4, kControl = 8, kAlt = 0x10 };
        uint16_t flags = 0;
        uint32_t key;
        if (peek().kind == TokenKind::String) {
            std::string text = next().text;
            if (text.size() == 2 && text[0] == '^') {
                // "^X": the key with Control, as a virtual key.
                key = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text[1])));
                // "^c" becomes key 0x43 with flags 1 | 8 = 9. Upper case is needed because virtual
                // key codes of letters equal the capitals.
                flags = kVirtKey | kControl;
            } else if (text.size() == 1) {
                key = static_cast<unsigned char>(text[0]);
            } else {
                fail("an accelerator key is one character or ^ and a character");
            }
        } else {
            key = word();
        }
        skipComma();
        uint32_t id = word();
        for (;;) {
            if (accept(",")) continue;
            if (accept("VIRTKEY")) flags |= kVirtKey;
            else if (accept("ASCII")) flags &= ~kVirtKey;
            else if (accept("NOINVERT")) flags |= kNoInvert;
            else if (accept("SHIFT")) flags |= kShift;
            else if (accept("CONTROL")) flags |= kControl;
            else if (accept("ALT")) flags |= kAlt;
            else break;
        }
        lastFlags = out.size();
        any = true;
        out.u16(flags);
        out.u16(key);
        out.u16(id);
        out.u16(0);
    }
    expectEnd();
    // Offset 0 is a valid place for the last entry, so a separate flag tells an empty table, which
    // has no byte to mark.
    if (any) out.data[lastFlags] |= 0x80;  // marks the last entry
    add(ResId::fromNumber(9), name, o, std::move(out.data));
}

void Parser::toolbar(const ResId& name) {
    Options o = options();
    uint32_t width = word();
    skipComma();
    uint32_t height = word();
    expectBegin();
    std::vector<uint32_t> ids;
    while (!atEnd()) {
        if (accept("SEPARATOR")) {
            // A separator takes a place in the list as id 0, so it is counted like a button.
            ids.push_back(0);
        } else {
            expect("BUTTON");
            ids.push_back(word());
        }
    }
    expectEnd();
    // The standard tool bar layout: version 1, button size, count, ids.
    Bytes out;
    out.u16(1);
    out.u16(width);
    out.u16(height);
    out.u16(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids) out.u16(id);
    add(ResId::fromNumber(241), name, o, std::move(out.data));
}

}  // namespace orvrc
