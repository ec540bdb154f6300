// Entry names: conversion between UTF-8 and UTF-16 and the format's order.
#include "compound_names.h"

#include "com/compound_file.h"
#include "compound_format.h"

namespace compound {

std::optional<std::u16string> ToUtf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        // The smallest value that needs the sequence's length; a longer spelling is refused below.
        // The bytes C0 AF would decode to 0x2F, "/", which is under 0x80.
        char32_t c = 0, least = 0;
        if (lead < 0x80) c = lead;
        else if ((lead & 0xE0) == 0xC0) extra = 1, c = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0) extra = 2, c = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0) extra = 3, c = lead & 0x07, least = 0x10000;
        else return std::nullopt;
        // The index i + extra is that of the sequence's last byte, so a sequence cut off by the
        // end of the text is refused before it is read.
        if (i + extra >= utf8.size() && extra) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits give D83D, the lower
            // ten DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += 1 + extra;
    }
    return out;
}

std::optional<std::string> ToUtf8(const std::u16string& utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A low surrogate is consumed together with its high one below, so one met here stands
        // alone.
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int CompareUtf16Names(const std::u16string& a, const std::u16string& b) {
    // Length decides before any letter does: "b" comes before "aa".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folding to upper case also settles the order against other characters: "_" (0x5F) sorts
        // after "a", which counts as 0x41.
        const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        const char16_t x = upper(a[i]), y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool IsValidName(const std::string& name) {
    // Built from a list of characters because a plain literal would end at the zero, which has to
    // be among them.
    const std::u16string forbidden{u'/', u'\\', u':', u'!', u'\0'};
    const auto units = ToUtf16(name);
    // The limit counts units, not characters: 15 characters above U+FFFF take 30 units and fit, 16
    // do not.
    return units && !units->empty() && units->size() <= format::kMaxNameUnits &&
           units->find_first_of(forbidden) == std::u16string::npos;
}

}  // namespace compound
