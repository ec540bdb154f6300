// Resources against the mingw-w64 tools and Python's pefile: our resource
// compiler's output equals windres's byte for byte, and the version data of
// a PE library linked by the mingw-w64 linker is read as pefile reads it;
// damaged PE files fail cleanly.
#include <win/kernel.h>
#include <win/resource.h>
#include <win/version.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Both tool names are looked up by orvtest::runTool. windres gives the reference .res file and the
// COFF object, and the linker turns that object into a DLL.
const char* kWindres = "x86_64-w64-mingw32-windres";
const char* kLinker = "x86_64-w64-mingw32-ld";
constexpr uint16_t kToolbarType = 241;

fs::path dataDir() { return orvtest::sourceDir() / "platform/win/tests/data"; }
fs::path script() { return dataDir() / "resources_all.rc"; }
fs::path constantsDir() { return orvtest::sourceDir() / "platform/win/rc/include"; }

// Reads two bytes, low byte first: 34 12 gives 0x1234. The cast to uint8_t keeps a byte such as
// 0x80 from being sign-extended into the high bits, and at() throws when the offset lies outside
// the string.
uint32_t get16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1)) << 8;
}
// Built from two get16 halves. They are already uint32_t, so the shift by 16 cannot overflow a
// signed int.
uint32_t get32(const std::string& b, size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }
// The inverse of get32: overwrites four existing bytes, low byte first, and never lengthens the
// string.
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<char>(v >> (8 * i));
}

// One resource of a .res file, cut so that header and data can be compared separately. The sizes
// are left out because a tool bar's data size differs between the two compilers.
struct ResEntry {
    std::string header;  // everything after the two size fields
    std::string data;
    bool isToolbar = false;
};

// Walks a .res file entry by entry. Each starts with its data size and header size, and the header
// size counts those two fields too, hence the 8 taken off for the header text. With header size 32
// and data size 5 at offset 0, the data covers 32 to 36 and the next entry starts at 40.
std::vector<ResEntry> splitRes(const std::string& bytes) {
    std::vector<ResEntry> entries;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        uint32_t dataSize = get32(bytes, at), headerSize = get32(bytes, at + 4);
        ResEntry e;
        e.header = bytes.substr(at + 8, headerSize - 8);
        e.data = bytes.substr(at + headerSize, dataSize);
        // 0xFFFF in the type field says that a number follows instead of a name, so both words
        // must match before the entry counts as a tool bar.
        e.isToolbar = get16(bytes, at + 8) == 0xFFFF && get16(bytes, at + 10) == kToolbarType;
        entries.push_back(e);
        // Entries start on 4-byte boundaries: adding 3 and clearing the two low bits rounds 37 up
        // to 40 and leaves 40 as it is.
        at = (at + headerSize + dataSize + 3) & ~size_t{3};
    }
    // Holds only if the last entry is padded as well and no stray bytes follow it.
    EXPECT_EQ(at, bytes.size());
    return entries;
}

// The two tests differ only in output format and file: "res" for the byte comparison, "coff" for
// an object that the linker accepts. The script comes before the output because windres takes them
// by position.
std::vector<std::string> windresArgs(const std::string& format, const fs::path& out) {
    return {"--preprocessor=cpp", "-I", constantsDir().string(), "-I", dataDir().string(), "-O", format,
            script().string(), out.string()};
}

// The resource-only PE library: windres's COFF object linked as a DLL.
fs::path buildPeLibrary() {
    fs::path object = orvtest::tempDir() / "resources.o";
    fs::path dll = orvtest::tempDir() / "resources.dll";
    // EXPECT is used here because ASSERT returns void and cannot stand in a function with a
    // result. After a failed tool the path is still returned, and the caller fails on the file.
    auto compiled = orvtest::runTool(kWindres, windresArgs("coff", object));
    EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
    // The object holds resources and no code, so the entry point is set to 0 explicitly.
    auto linked = orvtest::runTool(kLinker, {"--dll", "-e", "0", "-o", dll.string(), object.string()});
    EXPECT_EQ(linked.exitCode, 0) << linked.err;
    return dll;
}

// Asks for the size first, then fills a block of that size. On failure it records a test failure
// and returns an empty block, so the caller must check for that before querying.
std::vector<char> versionBlock(const fs::path& file) {
    // Starts at 1 so that the check below proves the call wrote the zero itself.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfo(file.c_str(), 0, size, block.data())) {
        ADD_FAILURE() << "no version data in " << file << ", error " << GetLastError();
        return {};
    }
    return block;
}

// Looks up one text of the version block. A missing path gives "<missing>" instead of an empty
// string, which keeps it apart from a value that is present but empty.
std::string queryText(const std::vector<char>& block, const std::string& path) {
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), path.c_str(), &value, &length)) return "<missing>";
    // The text lies inside the caller's block.
    EXPECT_GE(static_cast<const char*>(value), block.data());
    EXPECT_LE(static_cast<const char*>(value) + length, block.data() + block.size());
    // The reported length counts the terminating zero: "abc" has length 4.
    EXPECT_EQ(strlen(static_cast<const char*>(value)) + 1, length);
    return static_cast<const char*>(value);
}

}  // namespace

// Compiles one script with both compilers and compares the entries pairwise, in file order.
// Headers must agree for every entry; data must agree except for tool bars, which are compared
// field by field.
TEST(ResourcesInterop, CompilerOutputEqualsWindresByteForByte) {
    fs::path ours = orvtest::tempDir() / "orvrc.res";
    fs::path theirs = orvtest::tempDir() / "windres.res";
    auto run = orvtest::runTool((orvtest::binDir() / "orvrc").string(), {"-o", ours.string(), script().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto reference = orvtest::runTool(kWindres, windresArgs("res", theirs));
    ASSERT_EQ(reference.exitCode, 0) << reference.err;

    auto a = splitRes(orvtest::readFile(ours));
    auto b = splitRes(orvtest::readFile(theirs));
    ASSERT_EQ(a.size(), b.size());
    // Two files cut short in the same way would have equal counts too, so a minimum is required.
    ASSERT_GT(a.size(), 20u);
    int toolbars = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("resource " + std::to_string(i));
        EXPECT_EQ(a[i].header, b[i].header);
        if (!b[i].isToolbar) {
            EXPECT_EQ(a[i].data, b[i].data);
            continue;
        }
        // windres writes its tool bars as 32-bit fields without a version; we
        // write the standard layout: version 1, width, height, count, ids.
        ++toolbars;
        // In w the width, height and count stand at 0, 4 and 8 and the ids start at 12; in o they
        // stand at 2, 4 and 6 with ids from 8. Three buttons take 12 + 4 * 3 = 24 bytes in w and 8
        // + 2 * 3 = 14 in o.
        const std::string& w = b[i].data;
        const std::string& o = a[i].data;
        uint32_t count = get32(w, 8);
        ASSERT_EQ(o.size(), 8 + 2 * count);
        EXPECT_EQ(get16(o, 0), 1u);
        EXPECT_EQ(get16(o, 2), get32(w, 0));
        EXPECT_EQ(get16(o, 4), get32(w, 4));
        EXPECT_EQ(get16(o, 6), count);
        for (uint32_t k = 0; k < count; ++k) EXPECT_EQ(get16(o, 8 + 2 * k), get32(w, 12 + 4 * k));
    }
    // Proves that the special branch above really ran, and that no further entry slipped into it.
    EXPECT_EQ(toolbars, 1);
}

// Python prints one "fixed" line and one tab-separated line per string. The test formats its own
// fixed data the same way, so that line is compared as text, and looks up each string by the table
// and key that pefile found.
TEST(ResourcesInterop, VersionOfPeLibraryMatchesPefile) {
    fs::path dll = buildPeLibrary();
    auto py = orvtest::runTool(orvtest::kPython, {"-c", R"(
import sys, pefile
pe = pefile.PE(sys.argv[1])
f = pe.VS_FIXEDFILEINFO[0]
print("fixed", f.Signature, f.FileVersionMS, f.FileVersionLS, f.ProductVersionMS, f.ProductVersionLS,
      f.FileFlagsMask, f.FileFlags, f.FileOS, f.FileType, f.FileSubtype)
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        for table in info.StringTable:
            for k, v in table.entries.items():
                print("string\t%s\t%s\t%s" % (table.LangID.decode(), k.decode(), v.decode()))
)", dll.string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;

    std::vector<char> block = versionBlock(dll);
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The path "\\" names the root block. The pointer returned leads into block, which must
    // therefore outlive every use of fixed.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    std::ostringstream ours;
    ours << "fixed " << fixed->dwSignature << ' ' << fixed->dwFileVersionMS << ' ' << fixed->dwFileVersionLS << ' '
         << fixed->dwProductVersionMS << ' ' << fixed->dwProductVersionLS << ' ' << fixed->dwFileFlagsMask << ' '
         << fixed->dwFileFlags << ' ' << fixed->dwFileOS << ' ' << fixed->dwFileType << ' ' << fixed->dwFileSubtype;

    std::istringstream lines(py.out);
    std::string line;
    int strings = 0;
    while (std::getline(lines, line)) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("fixed", 0) == 0) {
            EXPECT_EQ(ours.str(), line);
            continue;
        }
        // Tabs separate the fields so that keys and values may contain spaces. The last getline
        // has no separator and takes the rest of the line.
        std::istringstream fields(line);
        std::string kind, table, key, value;
        std::getline(fields, kind, '\t');
        std::getline(fields, table, '\t');
        std::getline(fields, key, '\t');
        std::getline(fields, value);
        EXPECT_EQ(queryText(block, "\\StringFileInfo\\" + table + "\\" + key), value) << key;
        ++strings;
    }
    // Without this the test would pass if pefile had listed no strings at all.
    EXPECT_GE(strings, 5);
    // The high word is the major and the low word the minor number, so this is version 3.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030001u);
    EXPECT_EQ(queryText(block, "\\StringFileInfo\\040704e4\\FileDescription"), "Größentest");

    WORD* translations = nullptr;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translations),
                              &length));
    // Eight bytes are two pairs of language and code page, each a 16-bit WORD.
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(translations[0], 0x409);
    EXPECT_EQ(translations[1], 1252);
    EXPECT_EQ(translations[2], 0x407);
}

TEST(ResourcesInterop, DamagedPeFilesFailCleanly) {
    const std::string original = orvtest::readFile(buildPeLibrary());
    ASSERT_GT(original.size(), 1024u);
    fs::path damaged = orvtest::tempDir() / "damaged.dll";
    // Either the version data is read, or the call fails with an error code;
    // the sanitizers catch any read outside the file.
    auto check = [&](const std::string& bytes, const std::string& what) -> bool {
        orvtest::writeFile(damaged, bytes);
        // Clears the error so that a code left by an earlier variant cannot pass for this one's.
        SetLastError(0);
        DWORD size = GetFileVersionInfoSize(damaged.c_str(), nullptr);
        if (size == 0) {
            EXPECT_NE(GetLastError(), 0u) << what;
            return false;
        }
        std::vector<char> block(size);
        EXPECT_TRUE(GetFileVersionInfo(damaged.c_str(), 0, size, block.data())) << what;
        LPVOID value = nullptr;
        UINT length = 0;
        // The result is ignored on purpose: the damage may have removed the string. The call is
        // there to make the query walk the damaged block.
        VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\CompanyName", &value, &length);
        return true;
    };

    // Cuts closely where the headers lie and coarsely after that: 0, 13, 26 and so on to 520, then
    // 719, 918. The first cut is an empty file.
    for (size_t cut = 0; cut < original.size(); cut += cut < 512 ? 13 : 199)
        check(original.substr(0, cut), "cut at " + std::to_string(cut));

    // The fields of the headers that lead to the resources, and the first
    // bytes of the resource tree, overwritten one at a time.
    uint32_t peOffset = get32(original, 0x3C);
    // Offsets count from the PE signature: the section count is at 6 and the optional header's
    // size at 20. The section table follows the 4-byte signature, the 20-byte file header and the
    // optional header.
    uint32_t sections = get16(original, peOffset + 6);
    uint32_t optionalSize = get16(original, peOffset + 20);
    size_t table = peOffset + 24 + optionalSize;
    size_t tree = 0;
    // Section headers are 40 bytes each, and the field at 20 is the section's offset in the file,
    // which is where the resource tree begins.
    for (uint32_t i = 0; i < sections; ++i)
        if (original.compare(table + 40 * i, 5, ".rsrc") == 0) tree = get32(original, table + 40 * i + 20);
    ASSERT_NE(tree, 0u);
    // Besides the header offset, these are the section count, the optional header's size and
    // magic, the number of data directories (108) and the resource directory's address (128) and
    // size (132). 131 and 135 are the top bytes of those last two.
    std::vector<size_t> positions = {0x3C, 0x3D, 0x3F, peOffset, peOffset + 6, peOffset + 20, peOffset + 24,
                                     peOffset + 24 + 108, peOffset + 24 + 128, peOffset + 24 + 131,
                                     peOffset + 24 + 132, peOffset + 24 + 135};
    // In each section header: virtual address (12), raw size (16) and raw offset (20), with 19 and
    // 23 as the top bytes of the latter two.
    for (uint32_t i = 0; i < sections; ++i)
        for (size_t field : {12, 16, 19, 20, 23}) positions.push_back(table + 40 * i + field);
    for (size_t at = 0; at < 256; ++at) positions.push_back(tree + at);
    for (size_t where : positions) {
        std::string bytes = original;
        // Flipping a bit changes the byte whatever its value. In the top byte of a 32-bit field it
        // moves the value by 2 GiB.
        bytes.at(where) = static_cast<char>(bytes.at(where) ^ 0x80);
        check(bytes, "byte " + std::to_string(where));
    }

    // A directory entry that leads back to the root is refused.
    std::string loop = original;
    // The root directory has a 16-byte header followed by 8-byte entries, so this is the second
    // field of the first entry. Its high bit marks a subdirectory and the rest is the offset from
    // the tree's start; 0 is the root itself.
    put32(loop, tree + 16 + 4, 0x80000000u);
    EXPECT_FALSE(check(loop, "loop"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

    // A header offset past the end of the file.
    std::string far = original;
    // Besides lying outside the file, this offset plus the 24 bytes of signature and file header
    // is 0x80000008, which no longer fits a signed 32-bit number.
    put32(far, 0x3C, 0x7FFFFFF0u);
    EXPECT_FALSE(check(far, "far header"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}
