// Texts cut to a length without splitting a UTF-8 character, and texts
// copied into callers' buffers.
#include <cstring>

#include "core_internal.h"
#include "toolbar_internal.h"

namespace zylmain {

size_t utf8Prefix(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t length = limit;
    // Continuation bytes (10xxxxxx) belong to the character before them.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

namespace {
bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
}  // namespace

BOOL copyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return FALSE;
    if (text.size() >= size_t(size)) {
        buffer[0] = '\0';
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return !text.empty();
}

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (char byte : text)
        if (startsCharacter(byte)) ++count;
    return count;
}

size_t utf8PrefixOfChars(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at)
        if (startsCharacter(text[at]) && seen++ == count) return at;
    return text.size();
}

}  // namespace zylmain
