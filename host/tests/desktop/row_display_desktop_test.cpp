// Image > Row Display on a real X server (Xvfb, no window manager), reached
// as a user reaches it: by keyboard (Alt+I, then the item's mnemonic R) and
// by mouse (a click on the menu bar's Image, then one on the item). The row
// display window opens inside the main window at the top left of its
// document area and runs down past the image window: the grey stripes of
// the image (host/tests/row_display_rows.py) show in a column of a
// screenshot there, where before the command no column held many greys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;

class RowDisplayOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = orvtest::runTool(
            orvtest::kPython, {(orvtest::sourceDir() / "host/tests/row_display_rows.py").string(), "write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // The workbench with the tall striped image open, the image shown.
    std::string start() {
        const std::string main = desktop::startWorkbench(app, dir, {"tall.png"});
        EXPECT_FALSE(main.empty()) << (app ? app->errors() : "");
        return main;
    }

    // The most grey levels along a column of the lower part of the main
    // window, where the row display window's stripes come to lie (the
    // image window fills the upper part of the document area).
    static int greyLevels(const std::string& main, const std::string& name) {
        const Geometry frame = desktop::windowGeometry(main);
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nimport numpy\nfrom PIL import Image\n"
             "x, y, w, h = map(int, sys.argv[2:6])\n"
             "grey = numpy.asarray(Image.open(sys.argv[1]).convert('L'))[y + h * 6 // 10:y + h * 85 // 100, x:x + w]\n"
             "print(max(len(numpy.unique(grey[:, i])) for i in range(grey.shape[1])))\n",
             desktop::screenshot(name).string(), std::to_string(frame.x), std::to_string(frame.y),
             std::to_string(frame.width), std::to_string(frame.height)});
        return std::atoi(r.out.c_str());
    }

    // Waits until the stripes show; the grey levels last counted.
    static bool stripesShow(const std::string& main, int& levels) {
        return desktop::waitFor([&] {
            levels = greyLevels(main, "row display");
            return levels >= 64;
        });
    }

    // The rows of dark text in a picture's area, as (first, last) rows:
    // the items of a menu.
    static std::vector<std::pair<int, int>> textRows(const fs::path& png, const Geometry& area) {
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\n"
             "im = Image.open(sys.argv[1]).convert('L')\n"
             "x, y, w, h = map(int, sys.argv[2:6])\n"
             "dark = [j for j in range(y, y + h) if sum(im.getpixel((i, j)) < 96 for i in range(x + 4, x + w - 4)) >= 3]\n"
             "bands = []\n"
             "for j in dark:\n"
             "    if bands and j - bands[-1][1] == 1: bands[-1][1] = j\n"
             "    else: bands.append([j, j])\n"
             "for a, b in bands:\n"
             "    if b - a >= 4: print(a, b)\n",
             png.string(), std::to_string(area.x), std::to_string(area.y), std::to_string(area.width),
             std::to_string(area.height)});
        std::vector<std::pair<int, int>> rows;
        std::istringstream lines(r.out);
        for (int a, b; lines >> a >> b;) rows.emplace_back(a, b);
        return rows;
    }
};

TEST_F(RowDisplayOnDesktop, ChosenByKeyboard) {
    const std::string main = start();
    ASSERT_FALSE(main.empty());
    EXPECT_LT(greyLevels(main, "before"), 16) << "the stripes show before the command";
    // Alt+I opens the Image menu; R chooses Row Display.
    const std::string menu = desktop::openMenuWithKeys({"alt+i"});
    ASSERT_FALSE(menu.empty()) << app->errors();
    desktop::keys({"r"});
    int levels = 0;
    EXPECT_TRUE(stripesShow(main, levels)) << levels << " grey levels\n" << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(RowDisplayOnDesktop, ChosenByMouse) {
    const std::string main = start();
    ASSERT_FALSE(main.empty());
    const Geometry frame = desktop::windowGeometry(main);
    // The menu bar's ten titles, Image the fourth.
    std::vector<std::pair<int, int>> titles;
    int row = -1;
    desktop::waitFor([&] {
        titles = desktop::menuBarTitles(desktop::screenshot("menu bar"), frame, row);
        return titles.size() == 11;
    });
    ASSERT_EQ(titles.size(), 11u) << "the menu bar's titles were not found";
    const int column = (titles[3].first + titles[3].second) / 2;
    std::string menu;
    for (int attempt = 0; attempt < 2 && menu.empty(); ++attempt) {
        const std::vector<std::string> before = desktop::visibleWindows("");
        desktop::clickAt(column, row);
        menu = desktop::waitForNewWindow(before, 10000);
    }
    ASSERT_FALSE(menu.empty()) << app->errors();
    // Row Display comes just above the Adjust, Geometry, Shapes, Stack and
    // Alignment submenus, the menu's last items: the sixth row of text from
    // the end.
    const Geometry popup = desktop::windowGeometry(menu);
    std::vector<std::pair<int, int>> items;
    desktop::waitFor([&] {
        items = textRows(desktop::screenshot("image menu"), popup);
        return items.size() >= 7;
    });
    ASSERT_GE(items.size(), 7u);
    const auto& rowDisplay = items[items.size() - 6];
    desktop::clickAt(popup.x + popup.width / 2, (rowDisplay.first + rowDisplay.second) / 2);
    int levels = 0;
    EXPECT_TRUE(stripesShow(main, levels)) << levels << " grey levels\n" << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
