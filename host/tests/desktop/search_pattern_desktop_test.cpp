// Image > Alignment > Search Pattern on the desktop, as a person does it: a
// picture opened from the command line, the command chosen by keyboard
// (Alt+I, the Alignment submenu, S), the reference region and the search
// region each dragged on the picture after their button and confirmed with
// the right button, OK with Enter: the match's yellow frame shows over the
// picture where the pattern was cut out.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop_session.h"

namespace {

constexpr char kSearchPatternPictures[] = "host/tests/search_pattern_pictures.py";

class SearchPatternOnDesktop : public desktop::PicturesDesktopTest<kSearchPatternPictures> {
protected:
    // A rectangle dragged from one picture pixel to another with the left
    // button and confirmed with the right one.
    void dragRectangle(int x0, int y0, int x1, int y1) const {
        const auto moveTo = [](std::pair<int, int> screen) {
            return std::vector<std::string>{"mousemove", std::to_string(screen.first), std::to_string(screen.second),
                                            "sleep", "0.2"};
        };
        std::vector<std::string> steps = moveTo(shown.at(x0, y0));
        steps.insert(steps.end(), {"mousedown", "1"});
        for (const auto& move : {moveTo(shown.at((x0 + x1) / 2, (y0 + y1) / 2)), moveTo(shown.at(x1, y1))})
            steps.insert(steps.end(), move.begin(), move.end());
        steps.insert(steps.end(), {"mouseup", "1", "sleep", "0.2", "click", "3", "sleep", "0.4"});
        desktop::xdotool(steps);
    }
    // Yellow pixels over the picture's area from pixel (x0, y0) to (x1, y1).
    int yellowBetween(const std::string& shot, int x0, int y0, int x1, int y1) const {
        const auto [left, top] = shown.at(x0, y0);
        const auto [right, bottom] = shown.at(x1, y1);
        const int margin = int(shown.scale) + 2;
        const desktop::Geometry area{left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
        std::vector<std::string> args{"yellow"};
        for (const std::string& a : desktop::screenshotArea(shot, area)) args.push_back(a);
        const auto counted = pictures(args);
        return counted.exitCode == 0 ? std::stoi(counted.out) : -1;
    }

    desktop::ShownPicture shown;
};

TEST_F(SearchPatternOnDesktop, RegionsDraggedOnThePictureAndTheMatchFramed) {
    const std::string main = desktop::startWorkbench(app, dir, {"scene.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return shown.find(kSearchPatternPictures, main); })) << app->errors();
    EXPECT_EQ(yellowBetween("before", 50, 30, 77, 53), 0);

    // The Alignment submenu is the Image menu's last item.
    const std::string dialog = desktop::openWithKeys({"alt+i", "Up", "Right", "s"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Search Pattern Options");
    desktop::keys({"alt+r"});  // "&Ref.-ROI..."
    dragRectangle(50, 30, 77, 53);
    desktop::focus(dialog);
    desktop::keys({"alt+o"});  // "Search-R&OI..."
    dragRectangle(0, 0, 119, 89);
    desktop::focus(dialog);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Search Pattern Options$").empty(); }))
        << app->errors();

    // The frame's four sides, 28 and 24 pixels long at the view's zoom.
    const int perimeter = int(2 * (28 + 24) * shown.scale);
    int yellow = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (yellow = yellowBetween("found", 50, 30, 77, 53)) >= perimeter / 2; }))
        << yellow << " yellow pixels, perimeter " << perimeter << "\n"
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
