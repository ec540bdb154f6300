/*
 * Looks a function name up in the dynamic symbol table of a 64-bit ELF file, using plain file
 * reads. elfExportsFunction checks the file header, walks the section headers to a dynamic symbol
 * section, loads it with its linked string table and compares names. Offsets and sizes come from
 * the file itself, so ElfFile tests them against the file's length before reading.
 */
#include "elf_exports.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace host {
namespace {

// Reads parts of the file where its headers say they are; every read is
// checked against the file's size.
class ElfFile {
public:
    // Opening at the end makes tellg give the file's size. A file that does not open keeps size 0,
    // and read refuses it.
    explicit ElfFile(const std::string& path) : in_(path, std::ios::binary | std::ios::ate) {
        if (in_) size_ = uint64_t(in_.tellg());
    }

    // Written as a subtraction because offset + count could wrap around. With size 100, offset 96
    // and count 8, 4 bytes remain and the answer is false; the first test keeps the subtraction
    // from going below zero.
    bool holds(uint64_t offset, uint64_t count) const { return offset <= size_ && size_ - offset >= count; }
    bool read(uint64_t offset, void* out, uint64_t count) {
        if (!in_ || !holds(offset, count)) return false;
        in_.seekg(std::streamoff(offset));
        return bool(in_.read(static_cast<char*>(out), std::streamsize(count)));
    }
    template <class T>
    bool read(uint64_t offset, T& out) {
        return read(offset, &out, sizeof(T));
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

bool readSection(ElfFile& file, const Elf64_Ehdr& header, unsigned index, Elf64_Shdr& section) {
    // The index may come from a section's link field, so it is checked here too. Headers of
    // another entry size would be misread and are refused.
    if (index >= header.e_shnum || header.e_shentsize != sizeof(Elf64_Shdr)) return false;
    return file.read(header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr), section);
}

bool definesFunction(const Elf64_Sym& symbol) {
    const unsigned bind = ELF64_ST_BIND(symbol.st_info);
    // An undefined section index marks a symbol the library imports rather than defines. Weak
    // definitions count as exports too; local ones do not.
    return symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
           (bind == STB_GLOBAL || bind == STB_WEAK);
}

}  // namespace

bool elfExportsFunction(const std::string& path, const std::string& name) {
    ElfFile file(path);
    Elf64_Ehdr header{};
    if (!file.read(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN)
        return false;

    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols{}, strings{};
        if (!readSection(file, header, i, symbols)) return false;
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym)) continue;
        // For a dynamic symbol section, sh_link is the index of its string table. Both sizes are
        // checked before the vectors are allocated, so a damaged size cannot ask for more memory
        // than the file is long.
        if (!readSection(file, header, symbols.sh_link, strings) || !file.holds(symbols.sh_offset, symbols.sh_size) ||
            !file.holds(strings.sh_offset, strings.sh_size))
            return false;
        // The division drops an incomplete last entry: 100 bytes give 4 symbols of 24 bytes.
        std::vector<Elf64_Sym> table(symbols.sh_size / sizeof(Elf64_Sym));
        std::vector<char> names(strings.sh_size);
        if (!file.read(symbols.sh_offset, table.data(), table.size() * sizeof(Elf64_Sym)) ||
            !file.read(strings.sh_offset, names.data(), names.size()))
            return false;
        for (const Elf64_Sym& symbol : table) {
            if (!definesFunction(symbol) || symbol.st_name >= names.size()) continue;
            const char* text = names.data() + symbol.st_name;
            const size_t room = names.size() - symbol.st_name;
            // The length is bounded by the rest of the table, as the last name may lack its
            // terminator. Comparing lengths first keeps "foo" from matching "foobar".
            if (strnlen(text, room) == name.size() && std::memcmp(text, name.data(), name.size()) == 0) return true;
        }
    }
    return false;
}

}  // namespace host
