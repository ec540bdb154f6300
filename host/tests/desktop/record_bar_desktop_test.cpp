// The archive's record bar on the desktop, as a person uses it: an image
// that Pillow wrote filed into a new database through the Database menu,
// then Database > Views > Record Bar by keyboard: the floating bar shows
// the record on its yellow panel; a click on its pin button keeps it open
// and sticks the pin in; Escape closes it; Database > Views > Keep Record
// Bar Open by keyboard pulls the pin out again, as the reopened bar shows.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class RecordBarOnDesktop : public desktop::DesktopTest {
protected:
    // The panel's yellow pixels in a window, and the middle of the pin's
    // blue head in its top rows (screen co-ordinates; -1 without one).
    struct BarPicture {
        int yellow = 0;
        int pinX = -1, pinY = -1;
    };
    static BarPicture look(const std::string& window, const std::string& name) {
        std::vector<std::string> args{"-c",
                                      "import sys\nfrom PIL import Image\n"
                                      "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                      "x, y, w, h = map(int, sys.argv[2:6])\n"
                                      "box = [(i, j) for i in range(x, x + w) for j in range(y, y + h)]\n"
                                      "yellow = sum(1 for p in box if im.getpixel(p) == (255, 255, 191))\n"
                                      "blue = [p for p in box if p[1] < y + 60 and im.getpixel(p) == (0, 64, 160)]\n"
                                      "cx = sum(p[0] for p in blue) // len(blue) if blue else -1\n"
                                      "cy = sum(p[1] for p in blue) // len(blue) if blue else -1\n"
                                      "print(yellow, cx, cy)\n"};
        for (const std::string& a : desktop::screenshotArea(name, desktop::windowGeometry(window))) args.push_back(a);
        const auto r = orvtest::runTool(orvtest::kPython, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        BarPicture found;
        std::istringstream in(r.out);
        in >> found.yellow >> found.pinX >> found.pinY;
        return found;
    }
};

TEST_F(RecordBarOnDesktop, OpenedPinnedClosedAndUnpinnedFromTheMenus) {
    const fs::path image = dir / "cells.png";
    const auto written = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import Image, ImageDraw\n"
                           "im = Image.new('L', (80, 60), 40)\nImageDraw.Draw(im).ellipse((20, 10, 60, 50), fill=200)\n"
                           "im.save(sys.argv[1])\n",
                           image.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    fs::create_directories(dir / "database");
    const std::string main = desktop::startWorkbench(app, dir, {image.string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");

    // Database > New Database... and Insert > Active Image: one record.
    ASSERT_TRUE(desktop::newDatabaseWithActiveImage(main, "Cells", dir / "database")) << app->errors();
    const fs::path records = dir / "database" / "Cells_Records.orr";
    ASSERT_TRUE(desktop::waitFor([&] {
        return fs::exists(records) &&
               orvtest::runTool("sqlite3", {"-readonly", records.string(), "select count(*) from images"}).out == "1\n";
    })) << app->errors();

    // Database > Views > Record Bar.
    desktop::focus(main);
    std::string bar = desktop::keysFor({"alt+d", "w", "r"}, "^Record$");
    ASSERT_FALSE(bar.empty()) << app->errors();
    BarPicture before;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = look(bar, "opened")).yellow > 5000 && before.pinX >= 0; }))
        << before.yellow << " yellow pixels, pin at " << before.pinX << "," << before.pinY << "\n"
        << app->errors();
    const desktop::Geometry place = desktop::windowGeometry(bar);
    EXPECT_GT(desktop::darkPixels(desktop::screenshot("values"), place), 200) << "names and values on the panel";

    // The pin button: the bar stays and the pin is stuck in (its head
    // moves up and right).
    // A first click may only make the bar's window active: a second one
    // follows when the first changed nothing for half a minute.
    BarPicture pinned;
    const auto stuck = [&] {
        pinned = look(bar, "pinned");
        return pinned.pinX > before.pinX && pinned.pinY < before.pinY;
    };
    for (int attempt = 0; attempt < 2 && !stuck(); ++attempt) {
        // Alt held with the click would drag the button off the bar.
        desktop::xdotool({"keyup", "alt", "mousemove", "--sync", std::to_string(before.pinX + 2),
                          std::to_string(before.pinY + 2), "sleep", "0.3", "click", "1"});
        desktop::waitFor(stuck, 30000);
    }
    EXPECT_TRUE(stuck()) << "pin at " << pinned.pinX << "," << pinned.pinY << ", before at " << before.pinX << ","
                         << before.pinY << "\n"
                         << app->errors();
    EXPECT_FALSE(desktop::visibleWindows("^Record$").empty()) << "a click on the bar's button keeps it open";

    // Escape closes the bar.
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::gone("^Record$")) << app->errors();

    // Database > Views > Keep Record Bar Open: off again, the reopened bar
    // shows the loose pin.
    desktop::focus(main);
    desktop::keys({"alt+d", "w", "k"});
    bar = desktop::keysFor({"alt+d", "w", "r"}, "^Record$");
    ASSERT_FALSE(bar.empty()) << app->errors();
    BarPicture reopened;
    EXPECT_TRUE(desktop::waitFor([&] {
        reopened = look(bar, "reopened");
        return reopened.pinX == before.pinX && reopened.pinY == before.pinY;
    })) << "pin at "
        << reopened.pinX << "," << reopened.pinY << "\n"
        << app->errors();
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::gone("^Record$"));
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
