/*
 * Exercises reading, listing, writing and deleting in INI profiles, comparing both the answers of
 * the calls and the exact bytes left on disk. Most tests lay down a file in orvtest::homeDir() and
 * then name it without a folder, so they depend on bare names resolving there. That resolution
 * follows environment variables shared by the whole process, which the last tests change. Two
 * small helpers turn buffers and literals with embedded zeros into strings, so that lists can be
 * compared whole, terminators included.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "win/kernel.h"
#include "win/profile.h"

namespace fs = std::filesystem;

namespace {

// A profile with the cases the Windows rules decide: case, duplicates,
// quotes, blanks, comments and a key before any section.
const char* const kRules =
    "orphan=before any section\n"
    "[Report]\n"
    "  PrintCopies =  3  \n"
    "printcopies=9\n"
    "; Zoom=1.5\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "Inner=a \"b\" c\n"
    "Empty=\n"
    "Bare\n"
    "Text=Grüße, 10 µm\n"
    "[report]\n"
    "Later=hidden by the first section\n"
    "[ Spaced Section ]\n"
    "k=v\n";

// The "<default>" answer tells a missing key from one that is present but empty. The returned
// count leaves out the closing zero, so it must equal strlen, which holds as long as the value
// fits the 256 bytes.
std::string readValue(const char* section, const char* key, const char* file = "rules.ini") {
    char buffer[256];
    DWORD n = GetPrivateProfileString(section, key, "<default>", buffer, sizeof buffer, file);
    EXPECT_EQ(n, strlen(buffer));
    return buffer;
}

// Takes an explicit length because a list holds zeros between its items. Callers pass n + 1, as
// the returned count leaves out the last zero of the list.
std::string listOf(const char* buffer, DWORD length) { return std::string(buffer, length); }

// The bytes of a literal with embedded zeros, without the literal's own end.
template <size_t N>
std::string bytes(const char (&text)[N]) {
    // N counts the zero the language appends, so bytes("\0\0") has N = 3 and gives two zeros.
    // Building from the pointer alone would stop at the first zero.
    return std::string(text, N - 1);
}

}  // namespace

// Blanks are trimmed around a value before one matching pair of outer quotes comes off, so blanks
// inside the quotes survive. A lone opening quote stays, and so do quotes further in. Empty and
// Bare answer "" and not the default, since the key exists even without a value or an '='. Blanks
// inside the section brackets do not count.
TEST(Profile, ReadsWithTheWindowsRules) {
    orvtest::writeFile(orvtest::homeDir() / "rules.ini", kRules);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        {"Report", "PrintCopies", "3"},
        {"REPORT", "printCOPIES", "3"},  // case-insensitive, first match wins
        {"Report", "Zoom", "<default>"},  // comment
        {"Report", "Quoted", "  spaced  "},
        {"Report", "Single", "x"},
        {"Report", "Half", "\"open"},
        {"Report", "Inner", "a \"b\" c"},
        {"Report", "Empty", ""},
        {"Report", "Bare", ""},
        {"Report", "Text", "Grüße, 10 µm"},
        {"Report", "Later", "<default>"},  // only the first section counts
        {"Report", "orphan", "<default>"},
        {"Spaced Section", "K", "v"},
        {"Missing", "k", "<default>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(readValue(c.section, c.key), c.expected);
    }
}

TEST(Profile, MissingKeyGivesTheDefaultWithoutTrailingBlanks) {
    char buffer[32];
    // Cleared first, so that the error code checked below can only come from the read.
    SetLastError(0);
    EXPECT_EQ(GetPrivateProfileString("S", "K", "dflt  \t", buffer, sizeof buffer, "none.ini"), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // A null default acts as an empty one: the count is 0 and the buffer is still terminated.
    EXPECT_EQ(GetPrivateProfileString("S", "K", nullptr, buffer, sizeof buffer, "none.ini"), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(fs::exists(orvtest::homeDir() / "none.ini"));
}

// A buffer of n bytes holds at most n - 1 characters and a zero. For the six letters of "abcdef",
// size 6 gives 5 of them and size 7 is the first that fits all; the count tells what was copied,
// not the full length.
TEST(Profile, CutsValuesToTheBuffer) {
    orvtest::writeFile(orvtest::homeDir() / "cut.ini", "[S]\nK=abcdef\n");
    struct Case {
        DWORD size;
        DWORD result;
        const char* text;
    } const cases[] = {{1, 0, ""}, {4, 3, "abc"}, {6, 5, "abcde"}, {7, 6, "abcdef"}, {20, 6, "abcdef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[32];
        // Filled with a visible character, so a missing terminator would show up in the
        // comparison.
        memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", buffer, c.size, "cut.ini"), c.result);
        EXPECT_STREQ(buffer, c.text);
    }
    // With size 0 there is no room even for the terminator, so the byte must stay as it was.
    char untouched = 'X';
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", &untouched, 0, "cut.ini"), 0u);
    EXPECT_EQ(untouched, 'X');
}

TEST(Profile, ListsSectionsAndKeysAsDoubleZeroTerminatedStrings) {
    orvtest::writeFile(orvtest::homeDir() / "rules.ini", kRules);
    char buffer[512];
    DWORD n = GetPrivateProfileSectionNames(buffer, sizeof buffer, "rules.ini");
    // Both spellings of the repeated section are listed, although lookups by name reach only the
    // first.
    EXPECT_EQ(listOf(buffer, n + 1), bytes("Report\0report\0Spaced Section\0\0"));
    // Keys come from the first matching section alone, in file order and with duplicates. The
    // commented-out Zoom is left out, while Bare is listed though it has no '='.
    n = GetPrivateProfileString("report", nullptr, "", buffer, sizeof buffer, "rules.ini");
    EXPECT_EQ(listOf(buffer, n + 1),
              bytes("PrintCopies\0printcopies\0Quoted\0Single\0Half\0Inner\0Empty\0Bare\0Text\0\0"));
    n = GetPrivateProfileString("nothing", nullptr, "", buffer, sizeof buffer, "rules.ini");
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buffer[0], '\0');
}

// A list that does not fit is cut to size - 2 characters followed by two zeros. Size 5 leaves 3
// characters, "Alp"; size 8 leaves 6, which is "Alpha" and its own zero, so three zeros end the
// buffer. The full list takes 6 + 5 + 6 = 17 characters and one more zero, so size 18 holds it
// uncut and the count is 17.
TEST(Profile, CutsListsToTheBufferWithTwoZeros) {
    orvtest::writeFile(orvtest::homeDir() / "list.ini", "[Alpha]\n[Beta]\n[Gamma]\n");
    struct Case {
        DWORD size;
        DWORD result;
        std::string bytes;
    } const cases[] = {
        {2, 0, bytes("\0\0")},
        {5, 3, bytes("Alp\0\0")},
        {8, 6, bytes("Alpha\0\0\0")},
        {12, 10, bytes("Alpha\0Beta\0\0")},
        {18, 17, bytes("Alpha\0Beta\0Gamma\0\0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[32];
        memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileSectionNames(buffer, c.size, "list.ini"), c.result);
        EXPECT_EQ(std::string(buffer, c.size), c.bytes);
    }
}

// Digits are read up to the first character that is not one, so "12abc" gives 12 and "abc" gives
// 0. The default 99 is used only when the key is missing or its value is empty. A negative value
// comes back as its unsigned wraparound.
TEST(Profile, ReadsNumbers) {
    orvtest::writeFile(orvtest::homeDir() / "n.ini",
                       "[N]\nplain=42\nneg=-7\nhex=0x1F\ntail=12abc\nword=abc\nempty=\nspaced=  8 \n");
    struct Case {
        const char* key;
        UINT expected;
    } const cases[] = {{"plain", 42}, {"neg", UINT(-7)}, {"hex", 31},    {"tail", 12},
                       {"word", 0},   {"empty", 99},    {"missing", 99}, {"spaced", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, "n.ini"), c.expected);
    }
}

// A replaced line keeps the key as the file spells it but loses the blanks around '='. A new key
// goes after the last non-blank line of its section, so the blank line before [GUI] still
// separates the two. A new section goes to the end of the file.
TEST(Profile, WritingKeepsOtherLinesAndTheKeysSpelling) {
    fs::path file = orvtest::homeDir() / "w.ini";
    orvtest::writeFile(file,
                       "; settings\n"
                       "[System]\n"
                       "ImagePath = /data\n"
                       "\n"
                       "[GUI]\n"
                       "AllowAlert=0\n"
                       "; trailing comment\n"
                       "\n");
    EXPECT_TRUE(WritePrivateProfileString("system", "IMAGEPATH", "/new", "w.ini"));
    EXPECT_TRUE(WritePrivateProfileString("System", "Added", "1", "w.ini"));
    EXPECT_TRUE(WritePrivateProfileString("New", "Key", "Grüße", "w.ini"));
    EXPECT_EQ(orvtest::readFile(file),
              "; settings\n"
              "[System]\n"
              "ImagePath=/new\n"
              "Added=1\n"
              "\n"
              "[GUI]\n"
              "AllowAlert=0\n"
              "; trailing comment\n"
              "\n"
              "[New]\n"
              "Key=Grüße\n");
    EXPECT_EQ(readValue("new", "key", "w.ini"), "Grüße");
}

TEST(Profile, DeletesKeysAndSections) {
    fs::path file = orvtest::homeDir() / "d.ini";
    orvtest::writeFile(file, "[A]\nk=1\nK=2\nother=3\n[B]\nx=1\n[a]\nk=4\n");
    // A null value deletes every spelling of the key within the first matching section: k=1 and
    // K=2 go, while k=4 under the later [a] stays.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, "d.ini"));
    EXPECT_EQ(orvtest::readFile(file), "[A]\nother=3\n[B]\nx=1\n[a]\nk=4\n");
    // A null key deletes whole sections, here the repeated [a] as well as [A], unlike key
    // deletion, which stops at the first.
    EXPECT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, "d.ini"));
    EXPECT_EQ(orvtest::readFile(file), "[B]\nx=1\n");
    // Deleting what is not there leaves a missing file missing.
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "absent.ini"));
    EXPECT_FALSE(fs::exists(orvtest::homeDir() / "absent.ini"));
}

TEST(Profile, ReadsAndReplacesWholeSections) {
    fs::path file = orvtest::homeDir() / "s.ini";
    orvtest::writeFile(file, "[DefDocRects]\n; kept\nDocRect1=1,2\nDocRect2=3,4\n[Next]\na=b\n");
    char buffer[64];
    DWORD n = GetPrivateProfileSection("defdocrects", buffer, sizeof buffer, "s.ini");
    EXPECT_EQ(std::string(buffer, n + 1), bytes("DocRect1=1,2\0DocRect2=3,4\0\0"));
    // Ten bytes leave room for 8 characters before the two closing zeros, just "DocRect1".
    EXPECT_EQ(GetPrivateProfileSection("DefDocRects", buffer, 10, "s.ini"), 8u);
    // The written zero ends the last entry and the literal's own zero ends the list. Entries
    // replace all the key lines of the section, but its comment line stays.
    EXPECT_TRUE(WritePrivateProfileSection("DefDocRects", "DocRect1=5,6\0DocRect9=7\0", "s.ini"));
    EXPECT_EQ(orvtest::readFile(file), "[DefDocRects]\n; kept\nDocRect1=5,6\nDocRect9=7\n[Next]\na=b\n");
    EXPECT_TRUE(WritePrivateProfileSection("Fresh", "a=1\0", "s.ini"));
    // Null in place of the entries removes the section together with its comment, whereas the new
    // [Fresh] was added at the end.
    EXPECT_TRUE(WritePrivateProfileSection("DefDocRects", nullptr, "s.ini"));
    EXPECT_EQ(orvtest::readFile(file), "[Next]\na=b\n[Fresh]\na=1\n");
    // Another program's blanks around '=' are not part of the key or value.
    orvtest::writeFile(file, "[Spaced]\nxpos = 400\n  bare  \nempty =\n");
    n = GetPrivateProfileSection("Spaced", buffer, sizeof buffer, "s.ini");
    // A line without '=' is listed without one, while an empty value keeps its '=', so the two
    // stay distinguishable.
    EXPECT_EQ(std::string(buffer, n + 1), bytes("xpos=400\0bare\0empty=\0\0"));
}

// All three names null is the request to flush cached profiles; it must not create the named file.
TEST(Profile, FlushAnswersFalseAndChangesNothing) {
    EXPECT_FALSE(WritePrivateProfileString(nullptr, nullptr, nullptr, "orvantix.ini"));
    EXPECT_FALSE(fs::exists(orvtest::homeDir() / "orvantix.ini"));
}

// Each text would read back as something else: a line break starts a new line, ']' ends a section
// name early, and '=' in a key moves the split, so "a=b" with value v would read as key a. The
// refusal must come before anything is written, which the unchanged file at the end shows.
TEST(Profile, RefusesTextThatWouldChangeOtherLines) {
    fs::path file = orvtest::homeDir() / "r.ini";
    orvtest::writeFile(file, "[S]\nk=v\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {{"S", "k", "v\n[Other]"}, {"S", "k\nx", "v"}, {"S]x", "k", "v"},
                       {"S\r", "k", "v"},       {"S", "a=b", "v"}};
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "r.ini"));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    // Entries are separated by zeros, so a line break inside one is refused as well.
    EXPECT_FALSE(WritePrivateProfileSection("S", "a=1\nb=2\0", "r.ini"));
    EXPECT_EQ(orvtest::readFile(file), "[S]\nk=v\n");
}

TEST(Profile, WritesAtomicallyAndKeepsTheFileMode) {
    fs::path file = orvtest::homeDir() / "m.ini";
    orvtest::writeFile(file, "[S]\nk=v\n");
    // An unusual mode, so that a write which swaps in a new file without copying the mode would be
    // noticed.
    chmod(file.c_str(), 0600);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(WritePrivateProfileString("S", "k", std::to_string(i).c_str(), "m.ini"));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(orvtest::homeDir())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);  // no temporary file is left behind
}

TEST(Profile, KeepsLineEndsAndByteOrderMark) {
    fs::path file = orvtest::homeDir() / "crlf.ini";
    // The byte order mark stands right before the bracket, so it must be skipped for [S] to be
    // recognised. Writing then has to keep it and end the added line with \r\n like the others.
    orvtest::writeFile(file, "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    EXPECT_EQ(readValue("S", "k", "crlf.ini"), "v");
    EXPECT_TRUE(WritePrivateProfileString("S", "n", "w", "crlf.ini"));
    EXPECT_EQ(orvtest::readFile(file), "\xEF\xBB\xBF[S]\r\nk=v\r\nn=w\r\n");
}

TEST(Profile, NamesResolveInTheConfigurationFolder) {
    fs::path home = orvtest::tempDir() / "fresh" / "config";
    // Neither "fresh" nor "config" is created here; the first write has to make the folder.
    setenv("ORVANTIX_HOME", home.c_str(), 1);
    EXPECT_EQ(std::string(winConfigFolder()), home.string());
    EXPECT_TRUE(WriteProfileString("intl", "sDate", "."));
    EXPECT_EQ(orvtest::readFile(home / "win.ini"), "[intl]\nsDate=.\n");
    char buffer[8];
    EXPECT_EQ(GetProfileString("INTL", "sdate", "", buffer, sizeof buffer), 1u);
    EXPECT_EQ(GetProfileInt("intl", "iDate", 2), 2u);

    // A name with a folder is a path; '\' separates folders too.
    fs::path other = orvtest::tempDir() / "work";
    fs::create_directories(other);
    // On this platform the backslash is an ordinary character to std::filesystem, so the profile
    // code itself has to turn "work\space.ini" into a file inside work.
    std::string windowsStyle = (orvtest::tempDir() / "work\\space.ini").string();
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", windowsStyle.c_str()));
    EXPECT_TRUE(fs::exists(other / "space.ini"));
    // A path into a missing folder fails; only the configuration folder is made.
    std::string missing = (orvtest::tempDir() / "nowhere" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", missing.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

// ORVANTIX_HOME has to be unset first because it wins over the rest. Next comes XDG_CONFIG_HOME
// with "/orvantix" added, and without that HOME with "/.config/orvantix".
TEST(Profile, ConfigurationFolderFollowsTheEnvironment) {
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char* savedXdg = getenv("XDG_CONFIG_HOME");
    // Copied because the pointer from getenv may no longer hold the old text once the variable
    // changes; afterwards savedXdg serves only to tell whether it was set.
    std::string xdgCopy = savedXdg ? savedXdg : "";
    unsetenv("ORVANTIX_HOME");
    setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    EXPECT_STREQ(winConfigFolder(), "/xdg/config/orvantix");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_STREQ(winConfigFolder(), "/home/someone/.config/orvantix");
    setenv("HOME", savedHome.c_str(), 1);
    if (savedXdg) setenv("XDG_CONFIG_HOME", xdgCopy.c_str(), 1);
    setenv("ORVANTIX_HOME", orvtest::homeDir().c_str(), 1);
}

// A profile named without a folder is read from the configuration folder of
// the moment, however often the folder changes between lookups.
TEST(Profile, LookupsFollowTheConfigurationFolderBackAndForth) {
    const fs::path first = orvtest::tempDir() / "first", second = orvtest::tempDir() / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    orvtest::writeFile(first / "win.ini", "[S]\nk=one\n");
    orvtest::writeFile(second / "win.ini", "[S]\nk=two\n");
    orvtest::writeFile(second / "other.ini", "[S]\nk=three\n");
    // The second round returns to the first folder after the second was used. Both hold a win.ini,
    // so an answer remembered by bare name alone would give "two" where "one" is expected.
    for (int round = 0; round < 2; ++round) {
        setenv("ORVANTIX_HOME", first.c_str(), 1);
        EXPECT_EQ(readValue("S", "k", "win.ini"), "one");
        setenv("ORVANTIX_HOME", second.c_str(), 1);
        EXPECT_EQ(readValue("S", "k", "win.ini"), "two");
        EXPECT_EQ(readValue("S", "k", "other.ini"), "three");
    }
    // Environment changes outlive the test, so bare names are pointed back at the usual folder.
    setenv("ORVANTIX_HOME", orvtest::homeDir().c_str(), 1);
}
