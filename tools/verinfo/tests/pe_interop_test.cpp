// Windows PE files with a version resource, built with the mingw-w64 tools:
// verinfo's report agrees line by line with what Python's pefile reads.
#include "verinfo.h"
#include "verinfo_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using namespace verinfotest;

// Gives the full path, because runTool starts its programs in tempDir() and not in the source
// tree.
std::string script(const char* name) {
    return (orvtest::sourceDir() / "tools/verinfo/tests" / name).string();
}

// Builds the fixture DLL; the fixed record's OS, type and subtype as given.
std::string buildDll(const std::string& name, const std::string& os = "0x40004",
                     const std::string& type = "0x3", const std::string& subtype = "0x6") {
    // The script runs in tempDir(), so the returned name is relative to that folder; callers that
    // need a full path put tempDir() in front.
    const auto r = orvtest::runTool("sh", {script("make_pe_fixture.sh"), name, os, type, subtype});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return name;
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Two digits make one byte, "b820" gives B8 20; a single character left at the end, such as a
    // line break, is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// What pefile finds in the file.
struct Reference {
    // The defaults stay in place for any key that the script does not print.
    unsigned long versionMS = 0, versionLS = 0, os = 0, type = 0, subtype = 0;
    std::vector<std::pair<WORD, WORD>> translations;
    std::map<std::string, std::string> strings;  // as the console shows them
};

Reference readReference(const std::string& file) {
    // The script's output is a stream of words: a key followed by its values. Line breaks carry no
    // meaning here.
    const auto r = orvtest::runTool(orvtest::kPython, {script("pe_reference.py"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Reference ref;
    std::istringstream in(r.out);
    std::string key;
    // Numbers are extracted in the stream's default decimal base, so the script has to print them
    // in decimal, not with a 0x prefix.
    while (in >> key) {
        if (key == "version") {
            in >> ref.versionMS >> ref.versionLS;
        } else if (key == "os") {
            in >> ref.os;
        } else if (key == "type") {
            in >> ref.type;
        } else if (key == "subtype") {
            in >> ref.subtype;
        } else if (key == "translation") {
            unsigned language = 0, codePage = 0;
            in >> language >> codePage;
            ref.translations.emplace_back(static_cast<WORD>(language), static_cast<WORD>(codePage));
        } else if (key == "string") {
            // Values travel as hex digits because text with spaces would be split by the word-wise
            // extraction.
            std::string name, hex;
            in >> name >> hex;
            ref.strings[name] = fromHex(hex);
        }
    }
    return ref;
}

// A name missing from the reference expects the same words that PrintStringValue prints for a
// failed query.
std::string stringLine(const Reference& ref, const std::string& name) {
    const auto it = ref.strings.find(name);
    return field(name + ": ", it == ref.strings.end() ? "not contained in file" : it->second);
}

// Splits the two DWORDs with its own arithmetic instead of the tool's macros: 196609 is 0x30001
// and gives "3.1", and 116 gives "0.116".
std::string version(unsigned long ms, unsigned long ls) {
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) +
           "." + std::to_string(ls & 0xFFFF);
}

// The report as the reference values and the texts of the fixture's
// fixed record (a network driver for 32-bit Windows) make it.
std::string expectedReport(const Reference& ref, const std::string& shownName, bool verbose) {
    std::string out = "\n" + ownHeading() + "\nVersion information of file '" + shownName + "':\n";
    out += field("Version Number: ", version(ref.versionMS, ref.versionLS));
    // These three texts are constants and fit only buildDll's default values 0x40004, 3 and 6;
    // they do not follow ref.
    out += field("File OS: ", "Windows (32-bit) running under Windows 95 or Windows-NT");
    out += field("File type: ", "Device driver");
    out += field("File subtype: ", "Network");
    // The order of the names is part of the expectation and has to match the name lists in
    // report.cpp.
    for (const char* name : {"CompanyName", "FileDescription", "InternalName", "LegalCopyright", "ProductName"})
        out += stringLine(ref, name);
    if (verbose)
        for (const char* name : {"OriginalFilename", "FileVersion", "ProductVersion", "Comments",
                                 "LegalTrademarks", "PrivateBuild", "SpecialBuild"})
            out += stringLine(ref, name);
    out += "\n*** Supported languages and character sets: ***\n";
    size_t number = 1;
    // Only code page 1252 has its text here; with any other one the "?" stands in the expected
    // line and the comparison fails unless the tool prints the same.
    for (const auto& [language, codePage] : ref.translations)
        out += languageLine(number++, language, codePage == 1252 ? "Windows, Multilingual" : "?");
    return out;
}

TEST(VerinfoPeInterop, ReportMatchesPefileLineByLine) {
    const std::string dll = buildDll("fixture.dll");
    const Reference ref = readReference(dll);
    // The fixture as the script writes it, seen through pefile.
    ASSERT_EQ(ref.translations.size(), 2u);
    // These values are what the constant texts in expectedReport rely on, so a changed fixture
    // shows up here first.
    EXPECT_EQ(ref.os, 0x40004u);
    EXPECT_EQ(ref.type, 3u);
    EXPECT_EQ(ref.subtype, 6u);
    EXPECT_EQ(ref.strings.at("LegalCopyright").substr(0, 2), "\xB8 ");
    // The fixture has to lack one string so that the verbose run also covers the "not contained in
    // file" line.
    EXPECT_EQ(ref.strings.count("SpecialBuild"), 0u);

    auto r = runVerinfo({dll});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(lines(r.out), lines(expectedReport(ref, dll, false)));

    // The second argument adds the seven further strings and changes the shown name from the
    // argument to the full path.
    r = runVerinfo({dll, "/Verbose"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(lines(r.out), lines(expectedReport(ref, (orvtest::tempDir() / dll).string(), true)));
    EXPECT_EQ(r.err, "");
}

TEST(VerinfoPeInterop, FixedRecordTexts) {
    // In os the high word selects the text after "running under" and the low word the text before
    // it: 0x10004 is 32-bit Windows under DOS.
    struct Case {
        const char* os;
        const char* type;
        const char* subtype;
        const char* osText;
        const char* typeText;
        const char* subtypeText;  // nullptr: no subtype line
    };
    const Case cases[] = {
        {"0x10001", "1", "0", "Windows (16-bit) running under DOS", "Application", nullptr},
        {"0x20002", "2", "0", "PM (16-bit) running under OS/2 (16-bit)", "Dynamic-link library", nullptr},
        {"0x30003", "4", "3", "PM (32-bit) running under OS/2 (32-bit)", "Font", "TrueType"},
        {"0x40004", "4", "4", "Windows (32-bit) running under Windows 95 or Windows-NT", "Font", nullptr},
        {"0x10004", "5", "0x1234", "Windows (32-bit) running under DOS", "Virtual device", "4660"},
        {"0x50005", "3", "10", "Unknown running under Unknown", "Device driver", "Comm"},
        {"0x0", "3", "11", "Unknown running under Unknown", "Device driver", nullptr},
        {"0x40004", "7", "1", "Windows (32-bit) running under Windows 95 or Windows-NT", "Static library", nullptr},
        {"0x40004", "8", "1", "Windows (32-bit) running under Windows 95 or Windows-NT", "Unknown", nullptr},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A separate file name for each case keeps one case from using another's DLL.
        const std::string dll = buildDll("case" + std::to_string(index++) + ".dll", c.os, c.type, c.subtype);
        const auto r = runEntry({(orvtest::tempDir() / dll).string()});
        EXPECT_EQ(r.exitCode, 0) << dll;
        const auto got = lines(r.out);
        // An empty line, the heading and the file name come first, so the version is at index 3,
        // OS at 4, type at 5 and the subtype or first string at 6. The assertion guards these
        // accesses.
        ASSERT_GE(got.size(), 7u) << r.out;
        // lines() yields the text without its line break while field() ends with one, hence the
        // added "\n".
        EXPECT_EQ(got[3] + "\n", field("Version Number: ", "3.1.0.116")) << dll;
        EXPECT_EQ(got[4] + "\n", field("File OS: ", c.osText)) << dll;
        EXPECT_EQ(got[5] + "\n", field("File type: ", c.typeText)) << dll;
        // Without a subtype line the first string moves up to index 6; rfind with position 0 tests
        // whether the line starts with the label.
        if (c.subtypeText)
            EXPECT_EQ(got[6] + "\n", field("File subtype: ", c.subtypeText)) << dll;
        else
            EXPECT_EQ(got[6].rfind("CompanyName: ", 0), 0u) << dll;
    }
}

TEST(VerinfoPeInterop, ConsoleCodesAgreeWithPythonsCodePage850) {
    // The same 29 characters as in the table of oem850.cpp; a character added there should be
    // added here and to the count below.
    const std::string chars = "©®°²µÄÉÖÜßàáâäçèéêìíîòóôöùúûü";
    // Python prints hex digits, so the code page 850 bytes do not pass through the encoding of its
    // standard output.
    const auto r = orvtest::runTool(orvtest::kPython,
                                    {"-c", "import sys; sys.stdout.write(sys.argv[1].encode('cp850').hex())", chars});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected = fromHex(r.out);
    // Code page 850 uses one byte per character, so 29 characters arrive as 58 hex digits.
    EXPECT_EQ(expected.size(), 29u);
    EXPECT_EQ(AnsiToOem850(chars), expected);
}

// Damaged copies of the fixture (make_crafted_pe.py): the tool reports the
// missing or broken version data and fails; it never crashes or reads
// outside the file (the tests run under the address sanitizer).
TEST(VerinfoPeInterop, DamagedFilesFailWithTheirMessage) {
    const std::string dll = buildDll("good.dll");
    // The script writes the damaged copies into the folder "crafted" below tempDir(), one DLL for
    // each name listed here.
    const auto made = orvtest::runTool(orvtest::kPython, {script("make_crafted_pe.py"), dll, "crafted"});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // Each name must match a file that the script writes: an absent file gets a different message
    // and would fail the comparison.
    const char* const noVersionInformation[] = {
        "pe-offset-past-end", "pe-offset-at-end", "sections-count-huge",
        "resource-directory-past-end", "rsrc-section-past-end",
        "root-entry-count-huge", "root-loops-to-itself", "name-directory-loops-back",
        "directory-offset-past-end", "data-entry-past-end", "data-past-end", "data-size-huge",
        "data-size-past-end", "empty", "mz-only", "cut-in-dos-header", "cut-in-pe-header",
        "cut-in-section-table", "cut-in-resource-directory", "cut-in-version-block",
        "block-length-huge", "block-length-tiny", "block-child-length-zero", "block-child-length-huge",
    };
    for (const char* name : noVersionInformation) {
        const std::string file = (orvtest::tempDir() / "crafted" / name).string() + ".dll";
        const auto r = runEntry({file});
        EXPECT_EQ(r.exitCode, kExitFailed) << name;
        // The whole output after the heading is compared, so a report that printed part of a fixed
        // record before failing would be caught. A block that cannot be sized and one that cannot
        // be loaded both end in this message.
        EXPECT_EQ(afterHeading(r.out), "Version information of file '" + file + "':\nFile '" + file +
                                           "' does not contain version information.\n")
            << name;
    }
}

}  // namespace
