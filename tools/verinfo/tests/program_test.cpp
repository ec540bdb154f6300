// Runs of the verinfo program: usage, open failures, tool files and virtual
// device drivers (fixtures from make_fixtures.py and crafted copies).
#include "verinfo.h"
#include "verinfo_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace verinfotest;

// The three opening lines of a report: an empty one, the heading and the file name. Text at index
// 3 of the split output is therefore the first line after them.
std::string reportStart(const std::string& shownName) {
    return "\n" + ownHeading() + "\nVersion information of file '" + shownName + "':\n";
}

// Here the heading line and the message show the same name, which holds for runs without a second
// argument or with a full path as the argument.
std::string noVersionInformation(const std::string& name) {
    return reportStart(name) + "File '" + name + "' does not contain version information.\n";
}

TEST(VerinfoProgram, WithoutArgumentPrintsTheUsageLine) {
    const auto r = runVerinfo({});
    // Asking for the usage is not a failure, so the exit code is 0.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Usage: " + program().string() + " <filename> [/Verbose]\n");
    EXPECT_EQ(r.err, "");
}

TEST(VerinfoProgram, FilesThatCannotBeOpened) {
    auto r = runVerinfo({"absent.dll"});
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_EQ(r.out, "File 'absent.dll' does not exist.\n");

    // A path through a file cannot be opened although the file exists.
    const std::string tool = fixture("tool7.zxt");
    // The parent of "inside" is a regular file, so the open fails for another reason than a
    // missing file and has to give the other message.
    r = runVerinfo({tool + "/inside"});
    EXPECT_EQ(r.exitCode, kExitFailed);
    EXPECT_EQ(r.out, "Cannot access file '" + tool + "/inside'.\n");
    EXPECT_EQ(r.err, "");
}

TEST(VerinfoProgram, ToolFilePrintsItsHeaderVersionOnly) {
    // The second name stores the same bytes under an upper-case extension, which has to be
    // recognized too.
    for (const std::string name : {"tool7.zxt", "TOOL7.ZXT"}) {
        const auto r = runVerinfo({fixture("tool7.zxt", name), "/Verbose"});
        EXPECT_EQ(r.exitCode, 0) << name;
        // The exact comparison shows that neither a heading nor verbose lines are added for a tool
        // file.
        EXPECT_EQ(r.out, "ToolVersion: 3.1.0.116\n") << name;
    }
}

TEST(VerinfoProgram, ToolFilesThatFailTheHeaderTestGetTheNormalReport) {
    const std::string good = orvtest::readFile(orvtest::sourceDir() / "tools/verinfo/tests/data/tool7.zxt");
    std::string noMarker = good;
    // Each changed copy differs from the good file in a single byte, so a rejection can only come
    // from that byte.
    noMarker[5] = 'Z';
    std::string wrongName = good;
    wrongName[3] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first five differ in content, the last two hold the good bytes under another extension.
    // Content and extension must both fit before the short output is used.
    const Case cases[] = {
        {"tool6.zxt", orvtest::readFile(orvtest::sourceDir() / "tools/verinfo/tests/data/tool6.zxt")},
        {"short.zxt", good.substr(0, 43)},
        {"empty.zxt", ""},
        {"nomarker.zxt", noMarker},
        {"wrongname.zxt", wrongName},
        {"tool.zxt.bak", good},
        {"tool.dat", good},
    };
    for (const auto& c : cases) {
        const std::string path = (orvtest::tempDir() / c.name).string();
        orvtest::writeFile(path, c.bytes);
        const auto r = runEntry({path});
        EXPECT_EQ(r.exitCode, kExitFailed) << c.name;
        // Both sides lose their heading, so only the file name line and the message are compared.
        EXPECT_EQ(afterHeading(r.out), afterHeading(noVersionInformation(path))) << c.name;
    }
}

TEST(VerinfoProgram, HeaderVersionIsUnsigned) {
    std::string bytes = orvtest::readFile(orvtest::sourceDir() / "tools/verinfo/tests/data/tool7.zxt");
    // Two bytes of 0xFF are 65535 as an unsigned 16-bit number but -1 as a signed one, which would
    // count as older than any version.
    bytes[6] = static_cast<char>(0xFF);
    bytes[7] = static_cast<char>(0xFF);
    orvtest::writeFile(orvtest::tempDir() / "new.zxt", bytes);
    const auto r = runVerinfo({"new.zxt"});
    EXPECT_EQ(r.exitCode, 0);
    // The printed version is still that of the unchanged file, so it does not come from the two
    // bytes altered above.
    EXPECT_EQ(r.out, "ToolVersion: 3.1.0.116\n");
}

TEST(VerinfoProgram, DriverWithoutVersionResource) {
    const auto r = runVerinfo({fixture("NOVERSION.VXD")});
    EXPECT_EQ(r.exitCode, kExitFailed);
    // The complete report is expected, with the heading, because a driver is no tool file and
    // takes the normal path.
    EXPECT_EQ(r.out, noVersionInformation("NOVERSION.VXD"));
}

// The 16-bit block of driver.vxd holds Windows-1252 text, the 32-bit one of
// driver32.vxd UTF-16: both print the same.
TEST(VerinfoProgram, DriverReport) {
    for (const std::string name : {"driver.vxd", "driver32.vxd"}) {
        const auto r = runVerinfo({fixture(name)});
        EXPECT_EQ(r.exitCode, 0) << name;
        // The umlauts are expected as code page 850 bytes, 0x84 for ä and 0x81 for ü, from both
        // kinds of block. The subtype is a bare number because the type is a virtual device.
        EXPECT_EQ(r.out, reportStart(name) + field("Version Number: ", "4.3.2.10") +
                             field("File OS: ", "Windows (32-bit) running under DOS") +
                             field("File type: ", "Virtual device") + field("File subtype: ", "39") +
                             field("CompanyName: ", "Ger\x84tebau M\x81ller") +
                             field("FileDescription: ", "Stage controller") + field("InternalName: ", "STAGE") +
                             field("LegalCopyright: ", "\xB8 2026") + field("ProductName: ", "Orvantix") +
                             "\n*** Supported languages and character sets: ***\n" +
                             languageLine(1, 0x409, "Windows, Multilingual"));
        EXPECT_EQ(r.err, "") << name;
    }
}

TEST(VerinfoProgram, AnySecondArgumentIsVerbose) {
    for (const std::string name : {"driver.vxd", "driver32.vxd"}) {
        const auto r = runVerinfo({fixture(name), "anything"});
        EXPECT_EQ(r.exitCode, 0);
        const auto got = lines(r.out);
        // Three opening lines, four of the fixed record, five strings, seven verbose strings, an
        // empty line, the list title and one language make 22.
        ASSERT_EQ(got.size(), 22u) << r.out;
        // With a second argument this line shows the full path although the program was given the
        // bare name.
        EXPECT_EQ(got[2], "Version information of file '" + (orvtest::tempDir() / name).string() + "':");
        // A value is cut to 198 characters before it is converted.
        const std::string verbose = field("OriginalFilename: ", "not contained in file") +
                                    field("FileVersion: ", "4.3.2.10") +
                                    field("ProductVersion: ", "not contained in file") +
                                    field("Comments: ", std::string(198, '\x82')) +
                                    field("LegalTrademarks: ", "not contained in file") +
                                    field("PrivateBuild: ", "not contained in file") +
                                    field("SpecialBuild: ", "not contained in file");
        // Indexes 12 to 18 are the verbose strings. In Comments, 0x82 stands for é, which takes
        // two bytes in UTF-8: a cut at 198 bytes would leave only 99 of them.
        EXPECT_EQ(std::vector<std::string>(got.begin() + 12, got.begin() + 19), lines(verbose)) << name;
        EXPECT_EQ(got[19], "");
        EXPECT_EQ(got[20], "*** Supported languages and character sets: ***");
    }
}

TEST(VerinfoProgram, BlocksWithoutFixedRecordOrTranslationsFail) {
    auto r = runVerinfo({fixture("noroot.vxd")});
    EXPECT_EQ(r.exitCode, kExitFailed);
    // Without a fixed record nothing but the opening lines comes before the message.
    EXPECT_EQ(r.out, reportStart("noroot.vxd") + "File 'noroot.vxd' does not contain version data.\n");

    r = runVerinfo({fixture("notrans.vxd")});
    EXPECT_EQ(r.exitCode, kExitFailed);
    const auto got = lines(r.out);
    // The fixed record is printed before the translations are looked up, so four of its lines
    // stand between the opening and the message at index 7.
    ASSERT_EQ(got.size(), 8u) << r.out;
    EXPECT_EQ(got[3] + "\n", field("Version Number: ", "4.3.2.10"));
    EXPECT_EQ(got[7], "File 'notrans.vxd' does not contain a variable information block.");
}

// Every program and library of the build carries the product's version
// resource.
TEST(VerinfoProgram, OwnFilesShowProductNameAndVersion) {
    // The libraries are expected in the same folder as the program.
    const auto folder = program().parent_path();
    for (const std::string name : {"verinfo", "libwin.so", "libzyldb.so", "libpfw.so", "libDicom.so"}) {
        const std::string path = (folder / name).string();
        const auto r = runVerinfo({path});
        EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.out;
        const auto got = lines(r.out);
        // Stops before index 3 is read when a file gave only a short message.
        ASSERT_GE(got.size(), 4u) << r.out;
        EXPECT_EQ(got[3] + "\n", field("Version Number: ", projectVersion())) << name;
        const std::string productName = field("ProductName: ", "Orvantix");
        // The line break at the end of field() is cut off, because find compares whole lines that
        // no longer have theirs.
        EXPECT_NE(std::find(got.begin(), got.end(), productName.substr(0, productName.size() - 1)), got.end())
            << name << "\n" << r.out;
    }
}

TEST(VerinfoProgram, ValuesMissingForTheFirstTranslationAndTheLanguageList) {
    const auto r = runVerinfo({fixture("neutral.vxd")});
    EXPECT_EQ(r.exitCode, 0);
    const auto got = lines(r.out);
    // Three opening lines, four of the fixed record, five strings, an empty line, the title and
    // three languages make 17.
    ASSERT_EQ(got.size(), 17u) << r.out;
    // The label fills the first 20 columns, so the value starts at index 20. All five are missing
    // because strings are sought only for the first translation, not for the two after it.
    for (size_t i = 7; i < 12; ++i) EXPECT_EQ(got[i].substr(20), "not contained in file") << got[i];
    EXPECT_EQ(got[13], "*** Supported languages and character sets: ***");
    // The widths 17 and 20 repeat those in printLanguages and have to change together with them.
    EXPECT_EQ(got[14] + "\n", "1. " + padRight("Language: ", 17) + padRight("Language Neutral", 20) + " -- Unicode\n");
    EXPECT_EQ(got[15] + "\n", languageLine(2, 0x0409, "Windows, Multilingual"));
    EXPECT_EQ(got[16] + "\n", languageLine(3, 0x0411, "Windows, Japan (Shift - JIS X-0208)"));
}

}  // namespace
