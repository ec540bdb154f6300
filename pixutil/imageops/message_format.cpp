// Formatting message texts with pointer-sized arguments.
#include "message_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace pixutil {
namespace {

// Appends one conversion: `spec` holds the flags, width and precision.
template <class Value>
void appendConversion(std::string& text, const std::string& spec, Value value) {
    // The first call only measures; a failed or empty conversion adds nothing to the text.
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (length <= 0) return;
    const size_t at = text.size();
    // One character more than the result, because snprintf also writes a terminator; the last
    // resize drops it again.
    text.resize(at + size_t(length) + 1);
    std::snprintf(text.data() + at, size_t(length) + 1, spec.c_str(), value);
    text.resize(at + size_t(length));
}

// The conversion at `format` (just after its '%'); the characters it takes,
// 0 when it is none this formatter knows.
size_t convertOne(const char* format, DWORD_PTR argument, std::string& text) {
    const char* p = format;
    std::string spec = "%";
    while (*p && std::strchr("-+ #0", *p)) spec += *p++;
    while (*p >= '0' && *p <= '9') spec += *p++;
    if (*p == '.') {
        spec += *p++;
        while (*p >= '0' && *p <= '9') spec += *p++;
    }
    int longs = 0;
    while (*p == 'l' || *p == 'h') longs += *p++ == 'l' ? 1 : 0;
    // Only "ll" asks for the whole argument. A single 'l' or any 'h' is skipped and the value is
    // read as 32 bits.
    const bool whole = longs >= 2;
    const char conversion = *p;
    if (!conversion) return 0;
    switch (conversion) {
    case 'd':
    case 'i':
        // The cast to int32_t comes first so that the sign survives the widening: low bits
        // 0xFFFFFFFF print as -1 here, but as 4294967295 with %u.
        appendConversion(text, spec + "lld", whole ? static_cast<long long>(argument)
                                         : static_cast<long long>(static_cast<int32_t>(argument)));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        appendConversion(text, spec + "ll" + conversion,
               whole ? static_cast<unsigned long long>(argument)
                     : static_cast<unsigned long long>(static_cast<uint32_t>(argument)));
        break;
    case 'c': appendConversion(text, spec + "c", static_cast<int>(static_cast<unsigned char>(argument))); break;
    case 's': appendConversion(text, spec + "s", argument ? reinterpret_cast<const char*>(argument) : ""); break;
    case 'p': appendConversion(text, spec + "p", reinterpret_cast<const void*>(argument)); break;
    default: return 0;
    }
    // Counts the conversion letter too: for "%5d" it is 2, and the caller adds 1 for the '%'.
    return size_t(p - format) + 1;
}

}  // namespace

void formatMessage(const char* format, const DWORD_PTR* arguments, size_t count, char* out, size_t size) {
    if (!out || size == 0) return;
    std::string text;
    size_t next = 0;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        if (p[1] == '%') {
            text += '%';
            p += 2;
            continue;
        }
        const DWORD_PTR argument = next < count ? arguments[next] : 0;
        const size_t taken = convertOne(p + 1, argument, text);
        if (taken == 0) {
            // Only the '%' is copied here; the characters after it follow as plain text, and the
            // argument stays for the next known conversion.
            text += *p++;
            continue;
        }
        ++next;
        p += 1 + taken;
    }
    // A size of 0 has returned above, so size - 1 cannot wrap; a size of 1 leaves room for the
    // terminator alone.
    const size_t kept = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), kept);
    out[kept] = '\0';
}

}  // namespace pixutil
