// Version information of our own files, of raw version blocks, and the
// language names.
#include <win/kernel.h>
#include <win/resource.h>
#include <win/version.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Asks for the size first, then fills a buffer of that size. A failure of either step is recorded
// with ADD_FAILURE, since the ASSERT macros cannot be used in a function that returns a value. The
// empty vector tells the caller, which has to check for it before querying.
std::vector<char> versionBlock(const fs::path& file) {
    DWORD size = GetFileVersionInfoSize(file.c_str(), nullptr);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfo(file.c_str(), 0, size, block.data())) {
        ADD_FAILURE() << "no version data in " << file << ", error " << GetLastError();
        return {};
    }
    return block;
}

// Gives "<missing>" for a failed query, so that tests can compare both outcomes as text. The
// reported length must count the closing NUL: "win" has to give 4, an empty text 1.
std::string queryText(const void* block, const std::string& path) {
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block, path.c_str(), &value, &length)) return "<missing>";
    EXPECT_EQ(strlen(static_cast<const char*>(value)) + 1, length);
    return static_cast<const char*>(value);
}

// The pointer is handed on as the query gave it, so the block has to outlive it. A length other
// than the struct's size counts as not found.
const VS_FIXEDFILEINFO* fixedInfo(const void* block) {
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block, "\\", &value, &length) || length != sizeof(VS_FIXEDFILEINFO)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
}

// A block in the narrow layout of 16-bit files, as a driver file holds it.
std::vector<char> narrowBlock() {
    // The nodes end up at 0 (root), 0x48 (StringFileInfo), 0x5C (table) and 0x6C (CompanyName),
    // with the text at 0x7C and 129 bytes in all. DamagedBlocksAreRefused changes bytes at fixed
    // offsets, so a different key or value here moves its targets.
    std::vector<char> b;
    auto word = [&](size_t at, unsigned v) {
        b[at] = static_cast<char>(v);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    // Appends a node: its length, its value's length, the key with its NUL, then the value, with
    // node and value each starting at a multiple of 4. The root's value thus starts at 4 + 16 =
    // 20. The node's own length stays 0 until its children are in place.
    auto node = [&](const char* key, const std::string& value) {
        while (b.size() % 4) b.push_back(0);
        size_t start = b.size();
        b.resize(start + 4);
        b.insert(b.end(), key, key + strlen(key) + 1);
        while (b.size() % 4) b.push_back(0);
        b.insert(b.end(), value.begin(), value.end());
        word(start + 2, static_cast<unsigned>(value.size()));
        return start;
    };
    std::string fixed(52, '\0');
    fixed[0] = '\xBD', fixed[1] = '\x04', fixed[2] = '\xEF', fixed[3] = '\xFE';
    // dwFileVersionMS starts at byte 8, so byte 10 is the low byte of its upper word and the field
    // reads 0x00020000.
    fixed[10] = 2;  // file version 2.0
    size_t root = node("VS_VERSION_INFO", fixed);
    size_t strings = node("StringFileInfo", "");
    size_t table = node("040904E4", "");
    size_t company = node("CompanyName", std::string("ACME", 5));
    // Each node is the last child of its parent, so they all reach to the end of the block:
    // CompanyName is 129 - 108 = 21 bytes long, the table 37, StringFileInfo 57.
    for (size_t n : {company, table, strings, root}) word(n, static_cast<unsigned>(b.size() - n));
    return b;
}

}  // namespace

TEST(ResourceVersion, GeneratedVersionOfOurLibrary) {
    std::vector<char> block = versionBlock(orvtest::binDir() / "libwin.so");
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904B0\\ProductName"), "Orvantix");
    // Table and string names are matched without regard to case.
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904b0\\productname"), "Orvantix");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904B0\\InternalName"), "win");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904B0\\OriginalFilename"), "libwin.so");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904B0\\FileVersion"), ORV_TEST_PRODUCT_VERSION);
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904B0\\LegalCopyright"), "<missing>");
    const VS_FIXEDFILEINFO* fixed = fixedInfo(block.data());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    char text[32];
    // The fixed part packs four 16-bit numbers into two DWORDs, the major one uppermost. The
    // product version has three parts, so the lowest word is left out.
    snprintf(text, sizeof text, "%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
             HIWORD(fixed->dwFileVersionLS));
    EXPECT_STREQ(text, ORV_TEST_PRODUCT_VERSION);
    EXPECT_EQ(fixed->dwFileType, 2u);  // a library
}

TEST(ResourceVersion, ScriptVersionOfLoadedLibraryStaysInsideTheBlock) {
    std::vector<char> block = versionBlock(orvtest::binDir() / "libResFixture.so");
    ASSERT_FALSE(block.empty());
    const VS_FIXEDFILEINFO* fixed = fixedInfo(block.data());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x0004000Fu);
    EXPECT_EQ(fixed->dwFileFlags, 2u);
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904E4\\FileDescription"), "Resource test library © 2026");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040704E4\\FileDescription"), "Größentest");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904E4\\ProductName"), "Orvantix");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904E4\\Comments"), "");
    EXPECT_EQ(queryText(block.data(), "\\StringFileInfo\\040904E4\\Missing"), "<missing>");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));

    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    // Two pairs of language and code page, 4 bytes each. They match the table names queried above:
    // 1252 is 0x04E4, so 0x409 with 1252 is "040904E4".
    ASSERT_EQ(length, 8u);
    EXPECT_GE(static_cast<char*>(value), block.data());
    EXPECT_LE(static_cast<char*>(value) + length, block.data() + block.size());
    const auto* pairs = static_cast<const WORD*>(value);
    EXPECT_EQ(pairs[0], 0x409);
    EXPECT_EQ(pairs[1], 1252);
    EXPECT_EQ(pairs[2], 0x407);
    EXPECT_EQ(pairs[3], 1252);
}

TEST(ResourceVersion, RawBlocksOfEitherLayoutAreQueried) {
    std::vector<char> narrow = narrowBlock();
    EXPECT_EQ(queryText(narrow.data(), "\\StringFileInfo\\040904E4\\CompanyName"), "ACME");
    const VS_FIXEDFILEINFO* fixed = fixedInfo(narrow.data());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);

    // The version resource as it lies in the library: the wide layout.
    HMODULE module = LoadLibrary("ResFixture.dll");
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResource(module, MAKEINTRESOURCE(1), RT_VERSION);
    ASSERT_NE(found, nullptr);
    // The query is given no size for either block, so the layout has to be told from the block
    // itself. This memory belongs to the module and must not be read after FreeLibrary.
    const void* wide = LockResource(LoadResource(module, found));
    EXPECT_EQ(queryText(wide, "\\StringFileInfo\\040904E4\\CompanyName"), "Test Co");
    fixed = fixedInfo(wide);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030001u);
    FreeLibrary(module);
}

TEST(ResourceVersion, DamagedBlocksAreRefused) {
    std::vector<char> good = narrowBlock();
    struct Case {
        const char* what;
        size_t at;
        char value;
    };
    for (Case c : {Case{"root shorter than its header", 0, 3}, Case{"root key changed", 4, 'X'},
                   Case{"child longer than the root", 0x48, '\x7F'}, Case{"text without end", 0x80, 'x'}}) {
        SCOPED_TRACE(c.what);
        std::vector<char> bad = good;
        // One byte differs per case, in a fresh copy, so a refusal is due to that byte. At 0 lies
        // the root's length, at 0x48 the low byte of StringFileInfo's length, 57 raised to 127
        // with 57 bytes left, and at 0x80 the NUL after "ACME".
        bad.at(c.at) = c.value;
        LPVOID value = nullptr;
        UINT length = 0;
        EXPECT_FALSE(VerQueryValue(bad.data(), "\\StringFileInfo\\040904E4\\CompanyName", &value, &length));
    }
    LPVOID value = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValue(nullptr, "\\", &value, &length));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ResourceVersion, FilesWithoutVersionFail) {
    struct Case {
        fs::path file;
        DWORD error;
    };
    fs::path text = orvtest::tempDir() / "plain.txt";
    orvtest::writeFile(text, "not a program");
    for (const Case& c : {Case{orvtest::tempDir() / "missing.dll", ERROR_FILE_NOT_FOUND},
                          Case{text, ERROR_BAD_EXE_FORMAT},
                          Case{orvtest::binDir() / "libSomeName.so", ERROR_RESOURCE_DATA_NOT_FOUND}}) {
        SCOPED_TRACE(c.file.string());
        // Starts at a value other than 0 to show that a failing call still clears it.
        DWORD handle = 7;
        EXPECT_EQ(GetFileVersionInfoSize(c.file.c_str(), &handle), 0u);
        EXPECT_EQ(handle, 0u);
        EXPECT_EQ(GetLastError(), c.error);
        char block[16];
        EXPECT_FALSE(GetFileVersionInfo(c.file.c_str(), 0, sizeof block, block));
        EXPECT_EQ(GetLastError(), c.error);
    }
    fs::path library = orvtest::binDir() / "libResFixture.so";
    DWORD size = GetFileVersionInfoSize(library.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    // One byte too few is refused, not cut short. The check above matters here: with a size of 0
    // the subtraction would wrap to 4294967295.
    std::vector<char> small(size - 1);
    EXPECT_FALSE(GetFileVersionInfo(library.c_str(), 0, size - 1, small.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(ResourceVersion, LanguageNames) {
    struct Case {
        DWORD language;
        const char* name;
    };
    // The low ten bits hold the language, the bits above them the regional variant. 0x4409 is
    // language 9 like 0x409, but variant 17 instead of 1, and is expected to give the plain
    // language name.
    for (Case c : {Case{0, "Language Neutral"}, Case{0x409, "English (United States)"}, Case{0x407, "German (Germany)"},
                   Case{0x40C, "French (France)"}, Case{0x411, "Japanese"}, Case{0x804, "Chinese (Simplified)"},
                   Case{0x4409, "English"}}) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        EXPECT_EQ(VerLanguageName(c.language, buffer, sizeof buffer), strlen(c.name));
        EXPECT_STREQ(buffer, c.name);
    }
    char small[8];
    // The full name has 23 characters. Cut to fit, the call returns 24, the room needed with the
    // NUL; with no buffer at all it returns 23. Eight bytes hold just "English" and its NUL.
    EXPECT_EQ(VerLanguageName(0x409, small, sizeof small), strlen("English (United States)") + 1);
    EXPECT_STREQ(small, "English");
    EXPECT_EQ(VerLanguageName(0x409, nullptr, 0), strlen("English (United States)"));
}
