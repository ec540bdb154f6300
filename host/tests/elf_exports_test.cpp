// Exported functions read from a library's file, against binutils' nm as an
// independent reader, and damaged files that must not be trusted.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <map>
#include <sstream>

#include "elf_exports.h"
#include "orvtest/orvtest.h"

namespace {

using host::elfExportsFunction;

std::string library(const char* name) { return (orvtest::binDir() / name).string(); }

TEST(ElfExports, AgreeWithNm) {
    const std::string path = library("libhosa.so");
    // Undefined symbols have no address in nm's output, so leaving them out keeps three words on
    // each line for the loop below.
    const auto nm = orvtest::runTool("nm", {"-D", "--defined-only", path});
    ASSERT_EQ(nm.exitCode, 0) << nm.err;
    std::map<std::string, char> types;
    std::istringstream lines(nm.out);
    // Extraction skips line ends, so a line "0000000000001140 T menuInitHook" stores 'T' under
    // "menuInitHook".
    for (std::string address, type, name; lines >> address >> type >> name;) types[name] = type[0];
    // With an empty map the loop below would pass without comparing anything.
    ASSERT_GT(types.size(), 20u);
    // T is a global symbol in the code section and W a weak one; names of other types, such as
    // data, must be answered with false.
    for (const auto& [name, type] : types)
        EXPECT_EQ(elfExportsFunction(path, name), type == 'T' || type == 'W') << name << " " << type;
    EXPECT_TRUE(elfExportsFunction(path, "menuInitHook"));
    EXPECT_FALSE(elfExportsFunction(path, "OnUpdateConfiguration"));
    // One letter short of an exported name: the whole name has to match, not a prefix.
    EXPECT_FALSE(elfExportsFunction(path, "menuInitHoo"));
    // Imported, not defined here.
    EXPECT_FALSE(elfExportsFunction(path, "CreateAcceleratorTable"));
}

TEST(ElfExports, DamagedOrOtherFilesExportNothing) {
    const std::string good = orvtest::readFile(library("libhosa.so"));
    ASSERT_GT(good.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header{};
    std::memcpy(&header, good.data(), sizeof header);

    // Each call starts from fresh copies of the bytes and the header, so a case differs from the
    // good library only in the field it changes.
    auto withHeader = [&](auto change) {
        std::string bytes = good;
        Elf64_Ehdr h = header;
        change(h);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    // The offset ~0ull - 8 is near the top of 64 bits: adding 64 to it wraps round to 55, which a
    // plain end-of-table comparison would take as inside the file.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "menuInitHook\n"},
        {"empty", ""},
        {"header only", good.substr(0, sizeof(Elf64_Ehdr))},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"section table past the end", withHeader([](Elf64_Ehdr& h) { h.e_shoff = ~0ull - 8; })},
        {"odd section entry size", withHeader([](Elf64_Ehdr& h) { h.e_shentsize = 3; })},
        {"32-bit", withHeader([](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; })},
        {"big-endian", withHeader([](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; })},
        {"relocatable object", withHeader([](Elf64_Ehdr& h) { h.e_type = ET_REL; })},
    };
    // The name asked for is one the intact library exports, so the expected false comes from the
    // damage.
    for (const auto& c : cases) {
        const auto path = orvtest::tempDir() / "libdamaged.so";
        orvtest::writeFile(path, c.bytes);
        EXPECT_FALSE(elfExportsFunction(path.string(), "menuInitHook")) << c.name;
    }
    EXPECT_FALSE(elfExportsFunction((orvtest::tempDir() / "absent.so").string(), "menuInitHook"));
}

}  // namespace
