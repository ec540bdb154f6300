/*
 * Parses the headers of a PE file and flattens its resource tree into a list. read() records the
 * sections, finds the resource directory through them and sets tree_ to its bytes; directory()
 * then recurses through type, name and language. Two kinds of address are in play: offsets inside
 * the tree are relative to tree_, while each leaf gives its data as an RVA that fileOffset must
 * translate. Any malformed part makes the whole parse fail, so no partial list is returned. A
 * PeReader serves one read(), because sections_ and visited_ are not cleared.
 */
#include "pe_resources.h"

#include <algorithm>
#include <set>

namespace orv_win_res {

namespace {

constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kMagicPe32Plus = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kDirectoryHeaderSize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kHighBit = 0x80000000;
constexpr int kLevels = 3;  // type, name, language

struct Section {
    uint32_t virtualAddress;
    uint32_t rawSize;
    uint32_t rawOffset;
};

class PeReader {
public:
    explicit PeReader(Bytes file) : file_(file) {}

    std::optional<ResourceList> read() {
        auto peOffset = read32(file_, 0x3C);
        // 24 bytes are the 4-byte signature and the 20-byte COFF header behind it.
        if (!peOffset || !fits(file_, *peOffset, 24)) return std::nullopt;
        if (file_[*peOffset] != 'P' || file_[*peOffset + 1] != 'E' || file_[*peOffset + 2] != 0 ||
            file_[*peOffset + 3] != 0)
            return std::nullopt;
        uint64_t coff = *peOffset + 4;
        auto sectionCount = read16(file_, coff + 2);
        auto optionalSize = read16(file_, coff + 16);
        if (!sectionCount || !optionalSize) return std::nullopt;
        uint64_t optional = coff + 20;
        if (!fits(file_, optional, *optionalSize)) return std::nullopt;
        // Later header reads go through this view, so a field beyond the declared optional header
        // size counts as missing even if the file has bytes there.
        Bytes header = file_.subspan(optional, *optionalSize);
        auto magic = read16(header, 0);
        if (!magic || (*magic != kMagicPe32 && *magic != kMagicPe32Plus)) return std::nullopt;
        bool plus = *magic == kMagicPe32Plus;
        // The PE32+ optional header has wider fields, which puts everything from here on 16 bytes
        // later than in PE32.
        auto directoryCount = read32(header, plus ? 108 : 92);
        if (!directoryCount) return std::nullopt;

        uint64_t sectionTable = optional + *optionalSize;
        if (!fits(file_, sectionTable, uint64_t{*sectionCount} * kSectionHeaderSize)) return std::nullopt;
        for (uint32_t i = 0; i < *sectionCount; ++i) {
            uint64_t at = sectionTable + uint64_t{i} * kSectionHeaderSize;
            // The three reads can be dereferenced unchecked because the whole table was tested
            // above.
            sections_.push_back({*read32(file_, at + 12), *read32(file_, at + 16), *read32(file_, at + 20)});
        }

        if (*directoryCount <= kResourceDirectoryIndex) return ResourceList{};
        // Directory entries are 8 bytes, an RVA and a size, so the resource entry is at 96 + 16 =
        // 112 in PE32 and at 128 in PE32+.
        uint64_t entry = (plus ? 112 : 96) + kResourceDirectoryIndex * 8;
        auto rva = read32(header, entry), size = read32(header, entry + 4);
        if (!rva || !size) return std::nullopt;
        if (*rva == 0 || *size == 0) return ResourceList{};
        // Some linkers round the directory's size up past the section's data.
        auto start = fileOffset(*rva, 0);
        if (!start) return std::nullopt;
        // The length is cut to the bytes that exist. With a declared size of 0x1000 and 0xE00 raw
        // bytes left, the tree gets 0xE00.
        tree_ = file_.subspan(*start, std::min<uint64_t>(*size, rawBytesAfter(*rva)));

        ResourceList list;
        ResourceEntry current;
        if (!directory(0, 0, current, list)) return std::nullopt;
        return list;
    }

private:
    // The file offset of `length` bytes at `rva`, all inside one section's
    // raw data and inside the file.
    std::optional<uint64_t> fileOffset(uint32_t rva, uint32_t length) const {
        for (const auto& s : sections_) {
            if (rva < s.virtualAddress) continue;
            uint64_t inside = uint64_t{rva} - s.virtualAddress;
            // Only raw data counts: an address in the part of a section that has no bytes in the
            // file is not matched.
            if (inside > s.rawSize || length > s.rawSize - inside) continue;
            // With a section at address 0x3000 and raw offset 0x600, RVA 0x3010 becomes file
            // offset 0x610.
            uint64_t offset = uint64_t{s.rawOffset} + inside;
            if (!fits(file_, offset, length)) return std::nullopt;
            return offset;
        }
        return std::nullopt;
    }

    // How many bytes of section data follow `rva` in its section and the file.
    uint64_t rawBytesAfter(uint32_t rva) const {
        for (const auto& s : sections_) {
            // Must pick the same section as fileOffset does for length 0, or the tree's start and
            // length would come from different sections.
            if (rva < s.virtualAddress || uint64_t{rva} - s.virtualAddress > s.rawSize) continue;
            uint64_t offset = uint64_t{s.rawOffset} + (rva - s.virtualAddress);
            uint64_t inSection = s.rawSize - (rva - s.virtualAddress);
            return offset > file_.size() ? 0 : std::min<uint64_t>(inSection, file_.size() - offset);
        }
        return 0;
    }

    // Reads the directory at offset and everything below it. current is shared by all levels:
    // outer calls fill in type and name, and a leaf completes it with language and data before it
    // is copied to the list.
    bool directory(uint32_t offset, int level, ResourceEntry& current, ResourceList& list) {
        // Since no directory is entered twice, crafted offsets cannot make the walk repeat work.
        if (!visited_.insert(offset).second) return false;  // a loop or a shared subtree
        auto named = read16(tree_, uint64_t{offset} + 12);
        auto numbered = read16(tree_, uint64_t{offset} + 14);
        if (!named || !numbered) return false;
        // Named entries come first and numbered ones follow in the same array, so one loop covers
        // both; the high bit of each entry tells them apart.
        uint64_t count = uint64_t{*named} + *numbered;
        if (!fits(tree_, uint64_t{offset} + kDirectoryHeaderSize, count * kDirectoryEntrySize)) return false;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t at = uint64_t{offset} + kDirectoryHeaderSize + i * kDirectoryEntrySize;
            uint32_t nameField = *read32(tree_, at);
            uint32_t target = *read32(tree_, at + 4);
            ResourceName name;
            if (nameField & kHighBit) {
                auto text = directoryString(nameField & ~kHighBit);
                if (!text) return false;
                name = nameFromUtf16(std::move(*text));
            } else {
                name.number = static_cast<WORD>(nameField);
            }
            // A string at the language level leaves language 0, the number nameFromUtf16 gives to
            // names.
            if (level == 0) current.type = name;
            else if (level == 1) current.name = name;
            else current.language = name.number;

            bool isDirectory = (target & kHighBit) != 0;
            // Levels 0 and 1 must lead to directories and level 2 to data, which also limits the
            // recursion to three calls deep.
            if (isDirectory != (level < kLevels - 1)) return false;
            if (isDirectory) {
                if (!directory(target & ~kHighBit, level + 1, current, list)) return false;
            } else {
                auto dataRva = read32(tree_, target);
                auto dataSize = read32(tree_, uint64_t{target} + 4);
                if (!dataRva || !dataSize) return false;
                // The data need not lie within tree_, so it is located through the section table
                // and viewed in the whole file.
                auto dataOffset = fileOffset(*dataRva, *dataSize);
                if (!dataOffset) return false;
                current.data = file_.subspan(*dataOffset, *dataSize);
                list.push_back(current);
            }
        }
        return true;
    }

    std::optional<std::u16string> directoryString(uint32_t offset) const {
        auto length = read16(tree_, offset);
        // The string is a 16-bit unit count followed by that many units, with no terminator; 4
        // units need 8 bytes after the count.
        if (!length || !fits(tree_, uint64_t{offset} + 2, uint64_t{*length} * 2)) return std::nullopt;
        std::u16string text;
        for (uint32_t i = 0; i < *length; ++i) text += static_cast<char16_t>(*read16(tree_, uint64_t{offset} + 2 + 2 * i));
        return text;
    }

    Bytes file_;
    Bytes tree_;
    std::vector<Section> sections_;
    std::set<uint32_t> visited_;
};

}  // namespace

bool isPe(Bytes file) { return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'; }

std::optional<ResourceList> parsePeResources(Bytes file) {
    if (!isPe(file)) return std::nullopt;
    return PeReader(file).read();
}

}  // namespace orv_win_res
