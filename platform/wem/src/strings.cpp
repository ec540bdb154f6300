// Text searches. Texts are UTF-8; without regard to case, letters of every
// script compare by their lower-case form (invalid bytes stand for
// themselves).
#include "wem.h"

#include <algorithm>
#include <locale>
#include <string>

namespace {

const std::ctype<wchar_t>& caseRules() {
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();  // ASCII letters only
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

// The code points of a UTF-8 text; a byte that does not start a valid
// sequence becomes a value above the Unicode range of its own.
std::u32string decode(const char* text) {
    std::u32string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0;
        for (int i = 1; valid && i < length; ++i) {
            valid = (p[i] & 0xC0) == 0x80;
            value = (value << 6) | (p[i] & 0x3F);
        }
        if (!valid) {
            out.push_back(0x110000 + lead);
            ++p;
            continue;
        }
        out.push_back(value);
        p += length;
    }
    return out;
}

std::u32string folded(const char* text) {
    std::u32string codes = decode(text);
    const auto& rules = caseRules();
    for (char32_t& c : codes)
        if (c <= 0x10FFFF) c = static_cast<char32_t>(rules.tolower(static_cast<wchar_t>(c)));
    return codes;
}

}  // namespace

BOOL WEM_IsStringContained(LPCSTR text, LPCSTR within, DWORD flags) {
    const char* needle = text ? text : "";
    const char* haystack = within ? within : "";
    if (flags & 1) return std::string(haystack).find(needle) != std::string::npos;
    const std::u32string a = folded(needle);
    const std::u32string b = folded(haystack);
    return a.empty() || std::search(b.begin(), b.end(), a.begin(), a.end()) != b.end();
}
