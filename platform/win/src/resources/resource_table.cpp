/*
 * Turns .res data into a list of entries and picks one by type, name and language. Names from
 * files and from callers both pass through nameFromUtf16, so they compare without regard to ASCII
 * case. The parser keeps views into its input, which must outlive the list. findEntry returns a
 * pointer into the list it was given, or null with the last error set.
 */
#include "resource_table.h"

#include <cstring>

#include "text_convert.h"
#include "win/kernel.h"

namespace orv_win_res {

namespace {

constexpr uint32_t kMinimumHeaderSize = 32;  // sizes, two numeric ids and the fixed fields

// Reads a type or name field (0xFFFF + number, or NUL-terminated UTF-16)
// that must end before `limit`.
std::optional<ResourceName> readName(Bytes b, uint64_t& at, uint64_t limit) {
    // The first unit decides the form. It is read again by the loop below when it belongs to a
    // string, as at has not moved yet.
    auto first = read16(b, at);
    if (!first || at + 2 > limit) return std::nullopt;
    if (*first == 0xFFFF) {
        auto number = read16(b, at + 2);
        if (!number || at + 4 > limit) return std::nullopt;
        at += 4;
        return ResourceName{false, *number, {}};
    }
    std::u16string text;
    for (;;) {
        auto c = read16(b, at);
        if (!c || at + 2 > limit) return std::nullopt;
        at += 2;
        if (*c == 0) break;
        text += static_cast<char16_t>(*c);
    }
    return nameFromUtf16(std::move(text));
}

bool isEnglish(WORD language) { return PRIMARYLANGID(language) == 0x09; }

}  // namespace

ResourceName nameFromUtf16(std::u16string text) {
    // Only a to z are folded; other letters, such as accented ones, must match exactly.
    for (auto& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return ResourceName{true, 0, std::move(text)};
}

std::optional<ResourceName> nameFromArgument(LPCSTR argument) {
    if (!argument) return std::nullopt;
    // Small values are numbers cast to a pointer, so this test has to come before the argument is
    // read as a string.
    if (IS_INTRESOURCE(argument)) return ResourceName{false, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(argument)), {}};
    if (argument[0] == '#') {
        uint32_t value = 0;
        size_t i = 1;
        // Stopping once value exceeds 0xFFFF keeps it at 655359 or less, so it cannot overflow.
        // "#10" gives 10, while "#", "#1x" and "#65536" are refused.
        for (; argument[i] >= '0' && argument[i] <= '9' && value <= 0xFFFF; ++i) value = value * 10 + (argument[i] - '0');
        if (i == 1 || argument[i] != '\0' || value > 0xFFFF) return std::nullopt;
        return ResourceName{false, static_cast<WORD>(value), {}};
    }
    return nameFromUtf16(utf16FromUtf8(argument));
}

std::optional<ResourceList> parseResBytes(Bytes b) {
    ResourceList list;
    uint64_t at = 0;
    while (at < b.size()) {
        auto dataSize = read32(b, at);
        auto headerSize = read32(b, at + 4);
        // The minimum size also guarantees that every round moves forward by at least 32 bytes.
        if (!dataSize || !headerSize || *headerSize < kMinimumHeaderSize || !fits(b, at, *headerSize))
            return std::nullopt;
        uint64_t headerEnd = at + *headerSize;
        uint64_t field = at + 8;
        auto type = readName(b, field, headerEnd);
        if (!type) return std::nullopt;
        auto name = readName(b, field, headerEnd);
        if (!name) return std::nullopt;
        // The fixed fields start on a 4-byte boundary after the two names: if the name ends at 46,
        // they start at 48.
        field = align4(field);
        // DataVersion(4), MemoryFlags(2), LanguageId(2), Version(4), Characteristics(4)
        if (field + 16 > headerEnd) return std::nullopt;
        // Language follows DataVersion and MemoryFlags, 4 + 2 = 6 bytes in.
        auto language = read16(b, field + 6);
        if (!language || !fits(b, headerEnd, *dataSize)) return std::nullopt;
        // A 32-bit .res file starts with an empty entry of type 0 and name 0, which is no
        // resource.
        bool leadingEmpty = !type->named && type->number == 0 && !name->named && name->number == 0;
        if (!leadingEmpty) list.push_back(ResourceEntry{*type, *name, *language, b.subspan(headerEnd, *dataSize)});
        // Entries are padded to 4 bytes: a 32-byte header with 5 bytes of data ends at 37 and the
        // next starts at 40. If the file stops at 37 the loop simply ends, so padding after the
        // last entry is optional.
        at = align4(headerEnd + *dataSize);
    }
    return list;
}

const ResourceEntry* findEntry(const ResourceList& list, const ResourceName& type, const ResourceName& name,
                               WORD language) {
    // Tells an unknown type from a known type without this name, for the error code.
    bool typeSeen = false;
    std::vector<const ResourceEntry*> candidates;
    for (const auto& e : list) {
        if (!(e.type == type)) continue;
        typeSeen = true;
        if (e.name == name) candidates.push_back(&e);
    }
    if (candidates.empty()) {
        SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    // Candidates keep the list's order, so among equally good languages the earliest entry wins.
    auto first = [&](auto&& wanted) -> const ResourceEntry* {
        for (const auto* e : candidates)
            if (wanted(e->language)) return e;
        return nullptr;
    };
    const ResourceEntry* found = nullptr;
    if (language == 0) {
        // Without a requested language the order is neutral, US English, any English, then
        // whatever comes first, so this branch always finds something.
        found = first([](WORD l) { return l == 0; });
        if (!found) found = first([](WORD l) { return l == MAKELANGID(0x09, 0x01); });
        if (!found) found = first([](WORD l) { return isEnglish(l); });
        if (!found) found = candidates.front();
    } else {
        // For 0x0C07 the exact language is tried first, then the bare primary language 0x0007,
        // then any entry sharing it, such as 0x0407. There is no fallback to another language.
        found = first([&](WORD l) { return l == language; });
        if (!found) found = first([&](WORD l) { return l == PRIMARYLANGID(language); });
        if (!found) found = first([&](WORD l) { return PRIMARYLANGID(l) == PRIMARYLANGID(language); });
    }
    if (!found) SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return found;
}

}  // namespace orv_win_res
