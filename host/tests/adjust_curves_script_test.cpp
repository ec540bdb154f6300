// Image > Adjust > Curves through the whole workbench: the dialog on an
// image Pillow wrote, the red curve chosen, a point inserted and deleted
// again and another dragged up in the curve display, the dialog (curve over histogram) and the preview
// looked at, "E&xecute"; the saved result equals the NumPy model of the
// adjustment under the settings the dialog stored (host/tests/adjust_curves.py).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class AdjustCurvesScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = tool({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult tool(const std::vector<std::string>& args) {
        return python("host/tests/adjust_curves.py", args);
    }

    // The picture point of curve point (x, y) in the display's drawing
    // rectangle "L T R B".
    static std::string at(const std::string& display, int x, int y) {
        std::istringstream in(display);
        int left = 0, top = 0, right = 0, bottom = 0;
        in >> left >> top >> right >> bottom;
        return std::to_string(std::lround(x * double(right - left) / 255 + left)) + " " +
               std::to_string(std::lround(bottom - y * double(bottom - top) / 255));
    }
};

TEST_F(AdjustCurvesScript, DraggingTheRedCurveUpRaisesTheRedOfTheImage) {
    // Where the curve display lies in the dialog's picture.
    const auto first = run(
        "open ramp.png\n"
        "command 32842\n"  // Image > Adjust > Curves
        "render opened.png \"Adjust Curves\"\n"
        "press 2\n"
        "quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const auto found = tool({"display", (dir / "opened.png").string()});
    ASSERT_EQ(found.exitCode, 0) << found.err;
    const std::string display = found.out.substr(0, found.out.find('\n'));

    const auto r = run(
        "open ramp.png\n"
        "command 32842\n"
        "pick 1120 Red\n"
        "render red.png \"Adjust Curves\"\n"
        // A click on the curve inserts a point, a Shift-click on it deletes it.
        "click " + at(display, 64, 64) + "\n"
        "click " + at(display, 64, 64) + " shift\n"
        "drag " + at(display, 128, 128) + " " + at(display, 128, 200) + "\n"
        "render dragged.png \"Adjust Curves\"\n"
        "render preview.png\n"
        "press 2002\n"
        "render after.png\n"
        "save result.png\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // The red curve over the red histogram.
    std::vector<std::string> look{"look", (dir / "dragged.png").string()};
    std::istringstream corners(display);
    for (std::string corner; corners >> corner;) look.push_back(corner);
    const auto looked = tool(look);
    std::smatch seen;
    ASSERT_TRUE(std::regex_search(looked.out, seen, std::regex(R"(curve (\d+) histogram (\d+))"))) << looked.out
                                                                                                   << looked.err;
    EXPECT_GT(std::stoi(seen[1]), 255) << "the curve runs across the display";
    EXPECT_GT(std::stoi(seen[2]), 100) << "the histogram lies behind it";

    // The stored curves are the dragged ones: the preview showed the image
    // as they make it, and "E&xecute" left it so in its buffer.
    const std::string settings = (orvtest::homeDir() / "Oper" / "default.$lc").string();
    for (const char* picture : {"preview.png", "after.png"}) {
        const auto shown = tool({"shown", (dir / picture).string(), (dir / "ramp.png").string(), settings});
        EXPECT_NE(shown.out, "none\n") << picture << shown.err;
    }
    const auto checked = tool({"check", settings, (dir / "ramp.png").string(), (dir / "result.png").string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_NE(checked.out.find("differing 0 changed "), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find("changed 0\n"), std::string::npos) << checked.out;
    EXPECT_TRUE(std::regex_search(checked.out, std::regex(R"(red points 0,0 12[4-9],(19[6-9]|20[0-4]) 255,255)")))
        << checked.out;
}

}  // namespace
