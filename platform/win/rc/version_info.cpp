// VERSIONINFO: the fixed file information and the tree of string and
// translation blocks in the standard version resource layout. Every node is
// {length, value length, type (0 binary, 1 text), key, value, children}.
#include "parser.h"

namespace orvrc {

namespace {

constexpr uint32_t kSignature = 0xFEEF04BD;
constexpr uint32_t kStructVersion = 0x00010000;

// Starts a node; returns its offset for finish().
size_t beginNode(Bytes& out, uint32_t valueLength, uint32_t type, const std::u16string& key) {
    out.align4();
    size_t start = out.size();
    out.u16(0);
    out.u16(valueLength);
    out.u16(type);
    out.text(key);
    out.align4();
    return start;
}

void finishNode(Bytes& out, size_t start) { out.patch16(start, static_cast<uint32_t>(out.size() - start)); }

}  // namespace

void Parser::versionInfo(const ResId& name) {
    Options o = options(0);
    uint32_t fixed[11] = {};  // file MS, LS, product MS, LS, mask, flags, OS, type, subtype, date MS, LS
    auto fourParts = [this](uint32_t* target) {
        uint32_t parts[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && !accept(",")) break;
            parts[i] = word() & 0xFFFF;
        }
        target[0] = parts[0] << 16 | parts[1];
        target[1] = parts[2] << 16 | parts[3];
    };
    while (!atBegin()) {
        if (accept("FILEVERSION")) fourParts(&fixed[0]);
        else if (accept("PRODUCTVERSION")) fourParts(&fixed[2]);
        else if (accept("FILEFLAGSMASK")) fixed[4] = word();
        else if (accept("FILEFLAGS")) fixed[5] = word();
        else if (accept("FILEOS")) fixed[6] = word();
        else if (accept("FILETYPE")) fixed[7] = word();
        else if (accept("FILESUBTYPE")) fixed[8] = word();
        else fail("version statement expected");
    }
    Bytes out;
    size_t root = beginNode(out, 52, 0, u"VS_VERSION_INFO");
    out.u32(kSignature);
    out.u32(kStructVersion);
    for (uint32_t v : fixed) out.u32(v);
    expectBegin();
    while (!atEnd()) versionBlock(out);
    expectEnd();
    finishNode(out, root);
    add(ResId::fromNumber(16), name, o, std::move(out.data));
}

void Parser::versionBlock(Bytes& out) {
    if (accept("BLOCK")) {
        std::u16string key = string();
        size_t start = beginNode(out, 0, 1, key);
        expectBegin();
        while (!atEnd()) versionBlock(out);
        expectEnd();
        finishNode(out, start);
        return;
    }
    expect("VALUE");
    std::u16string key = string();
    if (peek().is(",") && peek(1).kind == TokenKind::String) {
        // Text: kept up to its first NUL, then terminated.
        std::u16string text;
        while (accept(",")) text += string();
        text = text.substr(0, text.find(u'\0'));
        size_t start = beginNode(out, static_cast<uint32_t>(text.size() + 1), 1, key);
        out.text(text);
        finishNode(out, start);
        return;
    }
    Bytes value;
    while (accept(",")) {
        Value v = number();
        if (v.isLong) value.u32(v.number);
        else value.u16(v.number);
    }
    size_t start = beginNode(out, static_cast<uint32_t>(value.size()), 0, key);
    out.raw(value.data);
    finishNode(out, start);
}

}  // namespace orvrc
