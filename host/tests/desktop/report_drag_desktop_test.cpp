// Components of a report page dragged with the mouse through the drag loop
// on a real X server, as a person does it: a coloured rectangle dragged
// with Ctrl held leaves a copy where the pointer let go and keeps the
// original; the copy then dragged without keys moves there; Report > Undo
// takes the move back and then the copy. The window's pictures show each
// step (the rectangles found by their colour).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "framed_report.h"

namespace report_drag_desktop {

namespace fs = std::filesystem;

// The rectangle's fill; the marker texts' colour.
constexpr int kRed = 190, kGreen = 110, kBlue = 30;
constexpr int kMarkRed = 220, kMarkGreen = 40, kMarkBlue = 160;

struct Patch {
    int left, right, top, bottom;
};

// The patches of the colour within the area of the window's picture.
std::vector<Patch> patches(const std::string& name, const desktop::Geometry& area, int r, int g, int b) {
    const std::vector<std::string> args{(orvtest::sourceDir() / "host/tests/desktop/report_drag_screen.py").string(),
                                        desktop::screenshot(name).string(),
                                        std::to_string(area.x),
                                        std::to_string(area.y),
                                        std::to_string(area.width),
                                        std::to_string(area.height),
                                        std::to_string(r),
                                        std::to_string(g),
                                        std::to_string(b)};
    std::istringstream out(orvtest::runTool(orvtest::kPython, args).out);
    std::vector<Patch> found;
    for (Patch p{}; out >> p.left >> p.right >> p.top >> p.bottom;) found.push_back(p);
    return found;
}

std::string makeReport(const fs::path& dir) {
    return reptest::makeReport(
        (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir, "dragged",
        [](CZylReportModel& model) {
            reptest::insertMarkerGlyphs(model, RGB(kMarkRed, kMarkGreen, kMarkBlue));
            auto* box = new CODRectComponent(CRect(300, 600, 700, 900));
            auto* fill = new CODFillProperties;
            fill->m_color = RGB(kRed, kGreen, kBlue);
            box->AddProperty(fill);
            return model.InsertComponent(box) != 0;
        });
}

// Xdotool's steps, each let through before the next, from one screen point
// to another with the keys held.
void dragWith(const std::vector<std::string>& keys, std::pair<int, int> from, std::pair<int, int> to) {
    const auto at = [](int v) { return std::to_string(v); };
    std::vector<std::string> args{"mousemove", "--sync", at(from.first), at(from.second), "sleep", "0.2"};
    for (const std::string& key : keys) args.insert(args.end(), {"keydown", key, "sleep", "0.1"});
    args.insert(args.end(), {"mousedown", "1", "sleep", "0.2"});
    for (int step = 1; step <= 5; ++step) {
        const int x = from.first + (to.first - from.first) * step / 5, y = from.second + (to.second - from.second) * step / 5;
        args.insert(args.end(), {"mousemove", "--sync", at(x), at(y), "sleep", "0.15"});
    }
    args.insert(args.end(), {"mouseup", "1", "sleep", "0.1"});
    for (const std::string& key : keys) args.insert(args.end(), {"keyup", key});
    desktop::xdotool(args);
}

using ReportDragOnDesktop = desktop::DesktopTest;

TEST_F(ReportDragOnDesktop, APersonCopiesARectangleWithCtrlThenMovesTheCopyAndUndoesBoth) {
    ASSERT_FALSE(makeReport(dir).empty());
    desktop::writeReportProfile(dir, "SnapToGrid=0\n");
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();
    ASSERT_EQ(desktop::openFileByKeys(main, "dragged.zrd"), "") << app->errors();
    const desktop::Geometry window = desktop::windowGeometry(main);

    std::vector<Patch> seen;
    ASSERT_TRUE(desktop::waitFor([&] {
        seen = patches("drag-opened", window, kRed, kGreen, kBlue);
        return seen.size() == 1;
    })) << app->errors();
    const Patch box = seen[0];
    const int width = box.right - box.left;
    ASSERT_GT(width, 10);
    const std::pair<int, int> middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};

    // Ctrl: a copy one and a half widths to the right, the original stays.
    const int away = width * 3 / 2;
    dragWith({"ctrl"}, middle, {middle.first + away, middle.second});
    ASSERT_TRUE(desktop::waitFor([&] {
        seen = patches("drag-copied", window, kRed, kGreen, kBlue);
        return seen.size() == 2;
    })) << seen.size() << " patches " << app->errors();
    EXPECT_NEAR(seen[0].left, box.left, 3) << "the original stays";
    EXPECT_NEAR(seen[1].left, box.left + away, 4) << "the copy where the pointer let go";
    EXPECT_NEAR(seen[1].top, box.top, 3);

    // The copy dragged without keys moves down.
    const Patch copy = seen[1];
    const int down = (box.bottom - box.top) * 2;
    dragWith({}, {(copy.left + copy.right) / 2, (copy.top + copy.bottom) / 2},
             {(copy.left + copy.right) / 2, (copy.top + copy.bottom) / 2 + down});
    ASSERT_TRUE(desktop::waitFor([&] {
        seen = patches("drag-moved", window, kRed, kGreen, kBlue);
        return seen.size() == 2 && std::abs(seen[1].top - (copy.top + down)) <= 4;
    })) << (seen.size() == 2 ? seen[1].top : -1) << " expected " << copy.top + down << " " << app->errors();
    EXPECT_NEAR(seen[1].left, copy.left, 3) << "moved down only";
    EXPECT_NEAR(seen[0].left, box.left, 3);

    // Report > Undo: the move, then the copy.
    desktop::focus(main);
    desktop::keys({"alt+r", "u"});
    EXPECT_TRUE(desktop::waitFor([&] {
        seen = patches("drag-undo-move", window, kRed, kGreen, kBlue);
        return seen.size() == 2 && std::abs(seen[1].top - copy.top) <= 3;
    })) << app->errors();
    desktop::keys({"alt+r", "u"});
    EXPECT_TRUE(desktop::waitFor([&] {
        seen = patches("drag-undo-copy", window, kRed, kGreen, kBlue);
        return seen.size() == 1;
    })) << seen.size() << " patches " << app->errors();
    EXPECT_EQ(desktop::quitSavingChanges(*app, main), 0) << app->errors();
}

}  // namespace report_drag_desktop
