// Measure > Place Result Sheet through the whole workbench: a table window
// made from a spectrum is placed along the bottom of the window area, full
// width, a fifth of its height; the sheet exports answer through the call
// verb; the command is greyed while no table is active.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

const char* kResultSheetSpectrum =
    "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE      : Sheet\r\n"
    "#NPOINTS    : 4\r\n#NCOLUMNS   : 1\r\n#XUNITS     : eV\r\n#YUNITS     : counts\r\n#DATATYPE   : Y\r\n"
    "#XPERCHAN   : 4.0\r\n#OFFSET     : 0.0\r\n#SPECTRUM   : Spectral Data Starts Here\r\n"
    "1,\r\n2,\r\n3,\r\n4,\r\n#ENDOFDATA   : End Of Data and File\r\n";

struct Place {
    int x = -1, y = -1, width = 0, height = 0;
};

// Where the render after the line starting with `after` put the window
// whose line holds `marker`.
Place placeOf(const std::string& output, const std::string& after, const std::string& marker) {
    std::istringstream in(output.substr(output.find(after)));
    Place p;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.rfind(" at ");
        if (line.find(marker) == std::string::npos || at == std::string::npos) continue;
        std::sscanf(line.c_str() + at, " at %d,%d size %dx%d", &p.x, &p.y, &p.width, &p.height);
        break;
    }
    return p;
}

class ResultSheetScript : public hosttest::ScriptTest {};

}  // namespace

TEST_F(ResultSheetScript, PlacesTheActiveTableAtTheBottom) {
    orvtest::writeFile(dir / "sample.msa", kResultSheetSpectrum);
    const auto r = run(
        "open sample.msa\n"
        "command 7522\n"
        "render before.png\n"
        "command 32890\n"
        "render placed.png\n"
        "call pixutil bshtGetActiveSheet\n"
        "call pixutil bshtIsSheet bshtGetActiveSheet\n"
        "call pixutil bshtSelectSheetRow bshtGetActiveSheet 65535\n"
        "call pixutil bshtSelectSheetRow bshtGetActiveSheet 3\n"
        "call pixutil bshtMapOvlColor 2147483659\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("command 32890: carried out (result 1)"), std::string::npos) << r.out;
    const Place before = placeOf(r.out, "render before.png", "(type 2, sheet)");
    const Place sheet = placeOf(r.out, "render placed.png", "(type 2, sheet)");
    // The viewport window sits at the top left of the window area, the
    // minimised spectrum at its bottom.
    const Place viewport = placeOf(r.out, "render placed.png", "(type 0, viewport window");
    const Place icon = placeOf(r.out, "render placed.png", "(type 4, spectrum");
    ASSERT_GT(sheet.height, 0) << r.out;
    EXPECT_NE(before.y, sheet.y) << "the sheet moved";
    EXPECT_EQ(sheet.x, viewport.x);
    EXPECT_EQ(sheet.y + sheet.height, icon.y + icon.height) << "ending at the bottom";
    EXPECT_EQ(sheet.height, (sheet.y + sheet.height - viewport.y) / 5) << "a fifth of the height";
    EXPECT_GT(sheet.width, before.width) << "full width";
    EXPECT_NE(r.out.find("call bshtIsSheet = 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call bshtSelectSheetRow = 0\ncall bshtSelectSheetRow = 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call bshtMapOvlColor = 3\n"), std::string::npos) << "yellow shows as olive";
    EXPECT_TRUE(std::filesystem::exists(dir / "placed.png"));
}

TEST_F(ResultSheetScript, GreyedWithoutATable) {
    orvtest::writeFile(dir / "sample.msa", kResultSheetSpectrum);
    const auto r = run("open sample.msa\nchoose \"Measure > Place Result Sheet\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}
