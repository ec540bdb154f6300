/*
 * Looks a section up by name in an ELF image held in memory. The file header gives the place,
 * entry size and count of the section table, and the index of the section holding the names. That
 * names section is located first, then the table is walked and each name compared. The result is a
 * view into the caller's bytes, so it lives no longer than they do.
 */
#include "elf_section.h"

#include <cstring>

namespace orv_win_res {

namespace {

constexpr uint8_t kClass32 = 1;
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kLittleEndian = 1;
constexpr uint32_t kNoBits = 8;  // SHT_NOBITS

struct SectionHeader {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
};

std::optional<SectionHeader> readSection(Bytes file, uint64_t at, bool is64) {
    SectionHeader s;
    auto name = read32(file, at);
    auto type = read32(file, at + 4);
    if (!name || !type) return std::nullopt;
    s.name = *name;
    s.type = *type;
    if (is64) {
        auto offset = read64(file, at + 24), size = read64(file, at + 32);
        if (!offset || !size) return std::nullopt;
        s.offset = *offset;
        s.size = *size;
    } else {
        auto offset = read32(file, at + 16), size = read32(file, at + 20);
        if (!offset || !size) return std::nullopt;
        s.offset = *offset;
        s.size = *size;
    }
    return s;
}

}  // namespace

// The literal is split because E is a hex digit and would otherwise be read as part of the \x7F
// escape.
bool isElf(Bytes file) { return file.size() >= 4 && std::memcmp(file.data(), "\x7F" "ELF", 4) == 0; }

std::optional<Bytes> findElfSection(Bytes file, std::string_view wanted) {
    if (!isElf(file) || file.size() < 20 || file[5] != kLittleEndian) return std::nullopt;
    bool is64 = file[4] == kClass64;
    if (!is64 && file[4] != kClass32) return std::nullopt;
    std::optional<uint64_t> tableOffset = is64 ? read64(file, 0x28) : std::nullopt;
    if (!is64)
        if (auto offset32 = read32(file, 0x20)) tableOffset = *offset32;
    auto entrySize = read16(file, is64 ? 0x3A : 0x2E);
    auto count = read16(file, is64 ? 0x3C : 0x30);
    auto namesIndex = read16(file, is64 ? 0x3E : 0x32);
    if (!tableOffset || !entrySize || !count || !namesIndex) return std::nullopt;
    // 64 and 40 are the header sizes of the two classes. Larger entries are accepted, since the
    // walk steps by the file's own entry size.
    if (*entrySize < (is64 ? 64 : 40) || *namesIndex >= *count) return std::nullopt;
    // Widening to 64 bits matters: 65535 * 65535 does not fit in an int.
    if (!fits(file, *tableOffset, uint64_t{*entrySize} * *count)) return std::nullopt;

    auto names = readSection(file, *tableOffset + uint64_t{*namesIndex} * *entrySize, is64);
    if (!names || names->type == kNoBits || !fits(file, names->offset, names->size)) return std::nullopt;
    Bytes nameTable = file.subspan(names->offset, names->size);

    for (uint32_t i = 0; i < *count; ++i) {
        auto s = readSection(file, *tableOffset + uint64_t{i} * *entrySize, is64);
        if (!s || s->name >= nameTable.size()) continue;
        const char* start = reinterpret_cast<const char*>(nameTable.data()) + s->name;
        size_t room = nameTable.size() - s->name;
        size_t length = strnlen(start, room);
        // length equals room when no NUL was found before the table's end, so an unterminated name
        // never matches.
        if (length == room || std::string_view(start, length) != wanted) continue;
        // The first section with the wanted name decides; a later one of the same name is not
        // tried.
        if (s->type == kNoBits || !fits(file, s->offset, s->size)) return std::nullopt;
        return file.subspan(s->offset, s->size);
    }
    return std::nullopt;
}

}  // namespace orv_win_res
