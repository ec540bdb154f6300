// Help > Curve Editor Test through the whole workbench: the image utility
// library's curve control test dialog opens without any image, a drag in
// its curve control lifts the curve (rendered and looked at with Pillow),
// File saves the curve set through the parameter-file dialog and Reset puts
// the identity back; the saved sets are read with Python's struct
// (pixutil/tests/curve_files.py).
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class CurveEditorTestScript : public hosttest::ScriptTest {
protected:
    // The control points of the one record of a saved set, "x y x y ...".
    static std::string savedPoints(const std::string& name) {
        const fs::path file = orvtest::homeDir() / "Oper" / (name + ".crs");
        const auto read = orvtest::runTool(
            orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/curve_files.py").string(), "read", file.string()});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        const std::string line = read.out.substr(0, read.out.find('\n'));
        EXPECT_EQ(line.rfind("101 32 32 0 255 0 255 255 255 0 0 256 ", 0), 0u) << line;
        return line.substr(line.rfind("| ") + 2);
    }
};

TEST_F(CurveEditorTestScript, ADragLiftsTheCurveFileSavesItResetPutsItBack) {
    // The control's identity runs from its lower left to its upper right
    // corner; (120, 158) lies on it in the dialog's picture.
    const auto r = run(
        "choose \"Help > Curve Editor Test...\"\n"
        "render opened.png BmpxCurveControl\n"
        "drag 120 158 120 80\n"
        "render lifted.png BmpxCurveControl\n"
        "press 1373\n"
        "type 1002 lifted\n"
        "press 1004\n"
        "press 1372\n"
        "press 1373\n"
        "type 1002 reset\n"
        "press 1004\n"
        "press 1\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("dragged from BmpxCurveControl #1153 to BmpxCurveControl #1153"), std::string::npos)
        << r.out;

    std::istringstream lifted(savedPoints("lifted"));
    std::vector<int> p{std::istream_iterator<int>(lifted), std::istream_iterator<int>()};
    ASSERT_EQ(p.size(), 6u) << "three control points";
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_GT(p[3], p[2] + 50) << "the middle point lies well above the identity";
    EXPECT_EQ(p[4], 255);
    EXPECT_EQ(p[5], 255);
    EXPECT_EQ(savedPoints("reset"), "0 0 255 255");

    // The pictures: the curve (black) and the grid (grey) inside the
    // control; after the drag the curve passes near where the drag ended.
    const auto look = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nimport numpy\nfrom PIL import Image\n"
         "for name in sys.argv[1:]:\n"
         "    a = numpy.asarray(Image.open(name).convert('RGB')).astype(int)\n"
         "    inside = a[40:275, 20:220]\n"
         "    black = (inside.max(axis=2) < 60).sum()\n"
         "    grey = (abs(inside - 0x88).max(axis=2) < 8).sum()\n"
         "    near = (a[75:86, 115:126].max(axis=2) < 60).sum()\n"
         "    print(black, grey, near)\n",
         (dir / "opened.png").string(), (dir / "lifted.png").string()});
    ASSERT_EQ(look.exitCode, 0) << look.err;
    std::istringstream counts(look.out);
    int black[2], grey[2], near[2];
    for (int i = 0; i < 2; ++i) counts >> black[i] >> grey[i] >> near[i];
    EXPECT_GT(black[0], 150) << look.out;
    EXPECT_GT(grey[0], 1000) << look.out;
    EXPECT_EQ(near[0], 0) << look.out;
    EXPECT_GT(near[1], 0) << look.out;
}

}  // namespace
