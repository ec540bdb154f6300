// Profile files against independent ini readers and writers: Python's
// configparser and crudini.
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "win/profile.h"

namespace {

// Prints every value configparser reads as "section|key|value" lines.
const char* const kDumpWithConfigParser = R"(
import configparser, sys
p = configparser.RawConfigParser()
p.optionxform = str
p.read(sys.argv[1], encoding='utf-8')
for s in p.sections():
    for k, v in p.items(s):
        print(f'{s}|{k}|{v}')
)";

// The default "<missing>" tells an absent key from one with an empty value. Values of 256
// characters or more would come back cut to the buffer.
std::string read(const char* section, const char* key, const std::string& file) {
    char buffer[256];
    GetPrivateProfileString(section, key, "<missing>", buffer, sizeof buffer, file.c_str());
    return buffer;
}

}  // namespace

TEST(ProfileInterop, FilesWeWriteAreReadByConfigParserAndCrudini) {
    std::string file = (orvtest::tempDir() / "ours.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("Report", "PrintCopies", "1", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("System", "GaussianBlur", "1, 1.5, 2", file.c_str()));
    // Section names match without regard to case, so this key joins the existing [Report] instead
    // of opening a second section. That is why it precedes the System key in the dump, although it
    // was written later.
    ASSERT_TRUE(WritePrivateProfileString("report", "DocumentDirectory", "/data/Berichte Grüße", file.c_str()));
    // Case is ignored for keys too: the value changes from 1 to 2, while the first spelling,
    // PrintCopies, stays in the file.
    ASSERT_TRUE(WritePrivateProfileString("REPORT", "printcopies", "2", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("System", "Obsolete", "x", file.c_str()));
    // A null value deletes the key, here again found despite its different case.
    ASSERT_TRUE(WritePrivateProfileString("System", "obsolete", nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Gone", "k", "v", file.c_str()));
    // A null key deletes the whole section, so neither reader may still see [Gone].
    ASSERT_TRUE(WritePrivateProfileString("gone", nullptr, nullptr, file.c_str()));
    // The section data is a list of strings closed by an empty one; the written \0 ends the entry
    // and the literal's own terminator ends the list.
    ASSERT_TRUE(WritePrivateProfileSection("DefDocRects", "DocRect1=3,0,0,640,480,800,600\0", file.c_str()));

    auto dump = orvtest::runTool(orvtest::kPython, {"-c", kDumpWithConfigParser, file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "Report|PrintCopies|2\n"
              "Report|DocumentDirectory|/data/Berichte Grüße\n"
              "System|GaussianBlur|1, 1.5, 2\n"
              "DefDocRects|DocRect1|3,0,0,640,480,800,600\n");

    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {{"Report", "PrintCopies", "2"},
                       {"Report", "DocumentDirectory", "/data/Berichte Grüße"},
                       {"System", "GaussianBlur", "1, 1.5, 2"},
                       {"DefDocRects", "DocRect1", "3,0,0,640,480,800,600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto got = orvtest::runTool("crudini", {"--get", file, c.section, c.key});
        EXPECT_EQ(got.exitCode, 0) << got.err;
        EXPECT_EQ(got.out, std::string(c.value) + "\n");
    }
    // Without a section, crudini lists the section names, which shows their order and that none is
    // duplicated.
    auto sections = orvtest::runTool("crudini", {"--get", file});
    EXPECT_EQ(sections.out, "Report\nSystem\nDefDocRects\n");
}

TEST(ProfileInterop, FilesTheyWriteAreReadWithTheWindowsRules) {
    std::string file = (orvtest::tempDir() / "theirs.ini").string();
    // configparser writes "key = value", keys in lower case, its own order.
    auto written = orvtest::runTool(orvtest::kPython, {"-c", R"(
import configparser, sys
p = configparser.ConfigParser(interpolation=None)
p['MonWin'] = {'Toolbar': '0', 'DeleteDDBOnMin': '45'}
p['Database'] = {'ConversionModule': 'DbCvt', 'SilentCopy': '1'}
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    p.write(f)
# Another writer adds duplicates: a repeated key and a repeated section.
with open(sys.argv[1], 'a', encoding='utf-8') as f:
    f.write('[monwin]\ntoolbar = 1\n[Database]\nsilentcopy=0\nsilentCOPY=2\nLate = yes\n')
)", file});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // The quotes are part of the stored value. Reading a profile string strips one enclosing pair,
    // so 32 is expected below.
    auto set = orvtest::runTool("crudini", {"--set", file, "Spectra", "SlotCount", "\"32\""});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {
        {"MONWIN", "Toolbar", "0"},          {"monwin", "DELETEDDBONMIN", "45"},
        {"Database", "SilentCopy", "1"},     {"database", "conversionmodule", "DbCvt"},
        {"Database", "Late", "<missing>"},   {"spectra", "slotcount", "32"},
    };
    // When names repeat, the first match wins: Toolbar is 0 from [MonWin], not 1 from [monwin],
    // and SilentCopy stays 1. Late stands only in the second [Database], which is never searched,
    // so it counts as missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read(c.section, c.key, file), c.value);
    }
    // The quotes must not hinder the conversion to a number; the default of 20 would show that it
    // failed.
    EXPECT_EQ(GetPrivateProfileInt("Spectra", "SlotCount", 20, file.c_str()), 32u);
    char names[256];
    DWORD n = GetPrivateProfileSectionNames(names, sizeof names, file.c_str());
    // Repeated sections are listed each time they occur. The explicit length is needed because the
    // names are separated by nulls: 7 + 9 + 7 + 9 + 8 = 40, without the extra null that closes the
    // list.
    EXPECT_EQ(std::string(names, n), std::string("MonWin\0Database\0monwin\0Database\0Spectra\0", 40));

    // Our change keeps their lines, and their reader still reads the file.
    ASSERT_TRUE(WritePrivateProfileString("monwin", "toolbar", "1", file.c_str()));
    auto got = orvtest::runTool("crudini", {"--get", file, "Database", "ConversionModule"});
    EXPECT_EQ(got.out, "DbCvt\n");
    // The write went to the first matching section, [MonWin], although it was spelled "monwin";
    // had it changed the later one, this would still read 0.
    EXPECT_EQ(read("MonWin", "Toolbar", file), "1");
    EXPECT_EQ(read("MonWin", "DeleteDDBOnMin", file), "45");
}
