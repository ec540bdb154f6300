// The report options: the profile section "Report" read back with crudini,
// option streams made by Python's struct module, the paper table against
// paperconf.
#include "paper_sizes.h"
#include "report_fixture.h"
#include "report_options.h"

#include <afx/file.h>

#include <cmath>
#include <filesystem>
#include <sstream>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// Runs Python with the script; its output.
std::string python(const std::string& script) {
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", script});
    // An assertion failing inside the script also ends Python with a nonzero code, so it surfaces
    // here with its error text.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// The page layout of a report as older and present versions store it,
// with a chosen header size and orientation.
std::string writeStream(const std::string& name, const std::string& header, int orientation, int copyImage = 1) {
    const std::string path = (orvtest::tempDir() / name).string();
    std::ostringstream s;
    // The '<' packs without padding: 2 + 3*4 + 4*8 + 2*4 + 6*4 = 78 bytes, which the script
    // asserts. A header text containing "102" also gets 12 filler bytes, so that 12 + 78 + 12
    // matches the size it declares.
    s << "import struct\n"
      << "fields = struct.pack('<HIII4d2f6I', 1, " << orientation << ", 8, 0, 12.5, 7.25, 20.0, 3.5, 2.5, 4.0, 0, 1, 0, 0, "
      << copyImage << ", 1)\n"
      << "assert len(fields) == 78\n"
      << "open(r'" << path << "', 'wb').write(" << header << " + fields" << (header.find("102") != std::string::npos ? " + b'\\xee' * 12" : "")
      << ")\n";
    python(s.str());
    return path;
}

}  // namespace

TEST(ReportOptions, DefaultsOfAnEmptyProfileAreWrittenBack) {
    CZylReportOptions options;
    options.LoadProfile();
    options.SaveProfile();
    // Real numbers are written with four decimals, whole numbers plain. Values are compared as
    // text, so a change of format fails here too.
    const std::pair<const char*, const char*> expected[] = {
        {"DocumentUnit", "4"},      {"DocumentAutoZ", "0"},       {"PageOrientation", "1"}, {"PageSize", "9"},
        {"PageUnit", "8"},          {"LeftMargin", "10.0000"},    {"RightMargin", "10.0000"},
        {"TopMargin", "10.0000"},   {"BottomMargin", "10.0000"},  {"Zoom", "1.0000"},       {"ShowBorder", "1"},
        {"GridDistanceX", "5.0000"}, {"GridDistanceY", "5.0000"}, {"ShowGrid", "1"},        {"SnapToGrid", "1"},
        {"AngleSnap", "1"},         {"GridUnit", "4"},            {"ShowHRuler", "1"},      {"ShowVRuler", "1"},
        {"CopyImageOnInsert", "0"}, {"DirectImageDrop", "0"},     {"PagetemplateEdit", "0"},
        {"DisplayThumbnails", "0"}, {"ScaleDecimals", "-1"},      {"ZScaleDecimals", "-1"},
        {"DefaultAnchorMode", "<missing>"},  // read, never written
        {"DocumentDirectory", "<missing>"},  // no folder was resolved
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(profileValue(key), value) << key;
    int32_t width = 0, height = 0;
    options.GetPaperSize(width, height);
    // Sizes are in tenths of a millimetre: paper 9 is A4, 210 by 297 mm. Orientation 2 swaps the
    // two sides.
    EXPECT_EQ(width, 2100);
    EXPECT_EQ(height, 2970);
    options.PageOrientation = 2;
    options.GetPaperSize(width, height);
    EXPECT_EQ(width, 2970);
    EXPECT_EQ(height, 2100);
}

TEST(ReportOptions, AnchorModesOutsideOneAndTwoReadAsOne) {
    const std::pair<const char*, UINT> cases[] = {{"0", 1}, {"3", 1}, {"-1", 1}, {"1", 1}, {"2", 2}};
    for (const auto& [text, mode] : cases) {
        setProfileValue("DefaultAnchorMode", text);
        // A new object for each row, so that no mode read for an earlier row can linger.
        CZylReportOptions options;
        options.LoadProfile();
        EXPECT_EQ(options.DefaultAnchorMode, mode) << text;
    }
}

TEST(ReportOptions, MarginsThatDoNotParseLeaveTheFieldNegativeOnesBecomeFiveMillimetres) {
    // A key that is present but unreadable leaves the field as the constructor set it, so "abc"
    // gives 0.0 and not the 10.0 that a missing key gives. "-1" does parse and is then replaced by
    // 5.0, while "12.5mm" is read up to its unit.
    setProfileValue("LeftMargin", "abc");
    setProfileValue("RightMargin", "-1");
    setProfileValue("TopMargin", "12.5mm");
    setProfileValue("BottomMargin", "nan");
    setProfileValue("Zoom", "wide");
    // Infinity parses as a number in C but isn't accepted: the distance keeps its initial 5.0, as
    // NaN leaves the bottom margin at 0.0.
    setProfileValue("GridDistanceX", "inf");
    setProfileValue("GridDistanceY", "2.5");
    CZylReportOptions options;
    options.LoadProfile();
    EXPECT_EQ(options.LeftMargin, 0.0);
    EXPECT_EQ(options.RightMargin, 5.0);
    EXPECT_EQ(options.TopMargin, 12.5);
    EXPECT_EQ(options.BottomMargin, 0.0);
    EXPECT_EQ(options.Zoom, 1.0);
    EXPECT_EQ(options.GridDistanceX, 5.0f);
    EXPECT_EQ(options.GridDistanceY, 2.5f);
    // Saving writes the fields and not the text that was read, so the unreadable entries are
    // replaced in the profile.
    options.SaveProfile();
    EXPECT_EQ(profileValue("LeftMargin"), "0.0000");
    EXPECT_EQ(profileValue("RightMargin"), "5.0000");
    EXPECT_EQ(profileValue("BottomMargin"), "0.0000");
    EXPECT_EQ(profileValue("Zoom"), "1.0000");
    EXPECT_EQ(profileValue("GridDistanceX"), "5.0000");
}

TEST(ReportOptions, StreamsOfSeventyEightNinetyAndHundredTwoBytesLoad) {
    // The declared size includes the 12 header bytes: 90 is 12 + 78, and 102 has 12 bytes more
    // than this layout knows. The oldest form has no header and starts directly with the fields.
    const struct {
        const char* name;
        const char* header;
        int orientation;
    } cases[] = {
        {"old.bin", "b''", 1},
        {"current.bin", "struct.pack('<3I', 0x47110815, 2, 90)", 2},
        {"longer.bin", "struct.pack('<3I', 0x47110815, 2, 102)", 691},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeStream(c.name, c.header, c.orientation);
        CZylReportOptions options;
        // Bytes left unread would be taken for the start of whatever follows in the same archive,
        // so the 12 unknown ones must be consumed as well.
        EXPECT_EQ(loadObject(options, path), fs::file_size(path)) << "the whole block is read";
        EXPECT_EQ(options.DocumentUnit, 1);
        // The stream holds 0 as its grid unit; loading puts the document unit 1 in its place.
        EXPECT_EQ(options.GridUnit, 1u) << "the grid follows the document unit";
        // The stored 691 is neither of the two orientations and reads as 2.
        EXPECT_EQ(options.PageOrientation, c.orientation == 1 ? 1u : 2u);
        EXPECT_EQ(options.PageSize, 8u);
        EXPECT_EQ(options.PageUnit, 0u);
        EXPECT_EQ(options.LeftMargin, 12.5);
        EXPECT_EQ(options.RightMargin, 7.25);
        EXPECT_EQ(options.TopMargin, 20.0);
        EXPECT_EQ(options.BottomMargin, 3.5);
        EXPECT_EQ(options.GridDistanceX, 2.5f);
        EXPECT_EQ(options.GridDistanceY, 4.0f);
        EXPECT_EQ(options.ShowGrid, 0u);
        EXPECT_EQ(options.SnapToGrid, 1u);
        EXPECT_EQ(options.AngleSnap, 0u);
        // The stream holds 1 here, so the 0 shows that the stored value was passed over. The
        // direct image drop next to it is taken from the stream.
        EXPECT_EQ(options.CopyImageOnInsert, 0u) << "the user's choice stays in force";
        EXPECT_EQ(options.DirectImageDrop, 1u);
    }
}

TEST(ReportOptions, StoredBlockIsReadByPythonAndLoadsBack) {
    // The profile isn't loaded, so the fields not set below keep their constructor values, such as
    // the three margins of 0.0 in the expected tuple.
    CZylReportOptions options;
    options.DocumentUnit = 8;
    options.PageOrientation = 2;
    options.PageSize = 11;
    options.LeftMargin = 4.5;
    options.GridDistanceY = 0.5f;
    options.DirectImageDrop = 1;
    const std::string path = (orvtest::tempDir() / "stored.bin").string();
    storeObject(options, path);
    // Python unpacks the block independently of the loading code, so an error made alike in
    // storing and loading can't hide. 1192298517 is 0x47110815, the first header word.
    EXPECT_EQ(python("import struct\nb = open(r'" + path + "', 'rb').read()\nprint(len(b), struct.unpack('<3IHIII4d2f6I', b))"),
              "90 (1192298517, 2, 90, 8, 2, 11, 8, 4.5, 0.0, 0.0, 0.0, 5.0, 0.5, 1, 1, 1, 4, 0, 1)\n");
    CZylReportOptions loaded;
    loadObject(loaded, path);
    EXPECT_EQ(loaded.DocumentUnit, 8);
    // The block was stored with grid unit 4, as the tuple above shows; the 8 comes from the
    // document unit on loading.
    EXPECT_EQ(loaded.GridUnit, 8u);
    EXPECT_EQ(loaded.PageSize, 11u);
    EXPECT_EQ(loaded.LeftMargin, 4.5);
    EXPECT_EQ(loaded.GridDistanceY, 0.5f);
}

TEST(ReportOptions, DamagedStreamsAreRefused) {
    // Each row breaks another rule: a declared size of 80, below the needed 90; a huge declared
    // size; a header promising 90 bytes with only 52 present; a headerless block shorter than 78;
    // and a complete block whose left margin is NaN.
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"small.bin", "struct.pack('<3I', 0x47110815, 2, 80) + bytes(78)"},
        {"huge.bin", "struct.pack('<3I', 0x47110815, 2, 0xFFFFFFF0) + bytes(78)"},
        {"short.bin", "struct.pack('<3I', 0x47110815, 2, 90) + bytes(40)"},
        {"old_short.bin", "bytes(50)"},
        {"nan.bin", "struct.pack('<3I', 0x47110815, 2, 90) + struct.pack('<HIII4d2f6I', 4, 1, 9, 8, "
                    "float('nan'), 0, 0, 0, 5, 5, 1, 1, 1, 4, 0, 0)"},
    };
    for (const auto& c : cases) {
        const std::string path = (orvtest::tempDir() / c.name).string();
        python(std::string("import struct\nopen(r'") + path + "', 'wb').write(" + c.script + ")");
        CZylReportOptions options;
        const Raised r = raisedBy([&] { loadObject(options, path); });
        EXPECT_EQ(r.error, 1001) << c.name;
        EXPECT_EQ(r.location, 5180101) << c.name;
        // For the NaN row this shows that the bad margin was not left behind in the object.
        EXPECT_EQ(options.LeftMargin, 0.0) << c.name;
    }
}

TEST(ReportOptions, PaperTableAgreesWithPaperconf) {
    // Rows that paperconf names; B4 is ISO B4 there (353 mm), the table
    // keeps 354 mm, and paperconf knows no JIS B5.
    const std::pair<int, const char*> rows[] = {{1, "letter"},    {3, "tabloid"},    {4, "ledger"}, {5, "legal"},
                                                {6, "statement"}, {7, "executive"}, {8, "a3"},     {9, "a4"},
                                                {11, "a5"},       {12, "b4"}};
    for (const auto& [code, name] : rows) {
        const orvtest::ToolResult r = orvtest::runTool("paperconf", {"-p", name, "-m", "-s"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(r.out.c_str(), "%lf mm %lf mm", &width, &height), 2) << r.out;
        // The table is indexed by paper code, so a row's position and its code must agree;
        // inserting a row in the middle would shift those after it.
        const RepPaperSize& row = repPaperSizes[code];
        EXPECT_EQ(row.code, UINT(code));
        // Millimetres become whole tenths, rounded down: 215.9 mm gives 2159. The small addend
        // keeps a product that lands just below a whole number from losing a tenth.
        EXPECT_EQ(row.width, int32_t(std::floor(width * 10 + 1e-6))) << name;
        if (code == 12) {
            EXPECT_EQ(row.height, 3540) << "the table's own B4 height";
            EXPECT_EQ(height, 353.0);
        } else {
            EXPECT_EQ(row.height, int32_t(std::floor(height * 10 + 1e-6))) << name;
        }
    }
    EXPECT_EQ(repPaperSizes[0].listed, 0u);
    // Paperconf can't confirm this row, so its 182 by 257 mm are written out here.
    EXPECT_EQ(repPaperSizes[13].width, 1820);
    EXPECT_EQ(repPaperSizes[13].height, 2570);
}

TEST(ReportOptions, UnitNamesAndFolders) {
    char name[64] = "";
    // Codes without a name of their own, such as 9 and -1, fall back to millimetres.
    const std::pair<int, const char*> units[] = {{0, "Inch"}, {4, "Millimetre"}, {8, "Point"}, {9, "Millimetre"}, {-1, "Millimetre"}};
    for (const auto& [unit, text] : units) {
        repGetUnitName(unit, name, sizeof name);
        EXPECT_STREQ(name, text) << unit;
    }
    CZylReportOptions options;
    CString file;
    options.GetTemplateFile(&file);
    EXPECT_EQ(fs::path(static_cast<LPCSTR>(file)), fs::canonical(shippedTemplate()));
    // The caller gets the full path, but the default is written to the profile relative to the
    // program's folder.
    EXPECT_EQ(profileValue("TemplateFile"), "Report/General/Normal.zrt");
    // Without a key the folder "Report" beside the program serves, and the
    // key is written.
    CString folder;
    options.GetDocumentDirectory(&folder);
    EXPECT_EQ(fs::path(static_cast<LPCSTR>(folder)), fs::canonical(shippedTemplate().parent_path().parent_path()));
    EXPECT_EQ(profileValue("DocumentDirectory"), std::string(folder));
    options.GetUserTemplateDirectory(&folder);
    EXPECT_EQ(profileValue("UserTemplateDirectory"), std::string(folder));
    const std::string missing = (orvtest::tempDir() / "nowhere").string();
    setProfileValue("DocumentDirectory", missing);
    // The earlier object has already resolved its document folder, so a new one is used to read
    // the changed key.
    CZylReportOptions fresh;
    const Raised r = raisedBy([&] { fresh.GetDocumentDirectory(&folder); });
    EXPECT_EQ(r.error, 1028);
    EXPECT_EQ(r.location, 5180021);
    // The path is filled in even though the call throws, so a caller can name the folder that
    // wasn't found.
    EXPECT_EQ(std::string(folder), missing);
    EXPECT_FALSE(fs::exists(missing)) << "a configured folder is never made";
    EXPECT_EQ(raisedBy([&] { options.SetTemplateFile(""); }).location, 5180081);
    options.SaveProfile();
    // Saving replaces the relative default with the full path. It also shows that the empty name
    // refused just before did not displace the file.
    EXPECT_EQ(profileValue("TemplateFile"), std::string(file)) << "the resolved file is kept";
}
