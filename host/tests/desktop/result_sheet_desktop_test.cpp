// Measure > Place Result Sheet on a real X server, by keyboard: a table
// made from a spectrum (Alt+S, T) lies where new windows go; Alt+M, S puts
// it along the bottom of the document area, full width. Seen in
// screenshots: the caption band of the table, counted with Pillow.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "desktop_session.h"

namespace {

const char* kSheetDesktopSpectrum =
    "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE      : Sheet\r\n"
    "#NPOINTS    : 4\r\n#NCOLUMNS   : 1\r\n#XUNITS     : eV\r\n#YUNITS     : counts\r\n#DATATYPE   : Y\r\n"
    "#XPERCHAN   : 4.0\r\n#OFFSET     : 0.0\r\n#SPECTRUM   : Spectral Data Starts Here\r\n"
    "1,\r\n2,\r\n3,\r\n4,\r\n#ENDOFDATA   : End Of Data and File\r\n";

class ResultSheetOnDesktop : public desktop::DesktopTest {
protected:
    // The lowest row of the main window, counted from its top, where the
    // active caption's colour covers more than `share` percent of the
    // window's width below its menu bar; -1 when no row does.
    static int lowestCaptionRow(const std::string& main, const std::string& name, int share) {
        const desktop::Geometry frame = desktop::windowGeometry(main);
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\n"
             "im = Image.open(sys.argv[1]).convert('RGB')\n"
             "x, y, w, h, share = map(int, sys.argv[2:7])\n"
             "rows = [j - y for j in range(y + 40, y + h) if sum(im.getpixel((i, j)) == (10, 36, 106) "
             "for i in range(x, x + w)) * 100 > w * share]\n"
             "print(rows[-1] if rows else -1, h)\n",
             desktop::screenshot(name).string(), std::to_string(frame.x), std::to_string(frame.y),
             std::to_string(frame.width), std::to_string(frame.height), std::to_string(share)});
        return std::atoi(r.out.c_str());
    }
};

}  // namespace

TEST_F(ResultSheetOnDesktop, TablePlacedAtTheBottomByKeyboard) {
    orvtest::writeFile(dir / "sample.msa", kSheetDesktopSpectrum);
    const std::string main = desktop::startWorkbench(app, dir, {"sample.msa"});
    ASSERT_FALSE(main.empty());
    const int height = desktop::windowGeometry(main).height;

    desktop::keys({"alt+s", "t"});
    ASSERT_TRUE(desktop::waitFor([&] { return lowestCaptionRow(main, "table", 30) > 0; })) << app->errors();
    EXPECT_LT(lowestCaptionRow(main, "table wide", 65), 0) << "not yet full width";

    desktop::keys({"alt+m", "s"});
    int row = -1;
    EXPECT_TRUE(desktop::waitFor([&] {
        row = lowestCaptionRow(main, "placed", 65);
        return row > height * 7 / 10;
    })) << row << " of " << height << "\n" << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
