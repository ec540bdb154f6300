// Components of a report page moved by the mouse on a real X server, as a
// person does it: the report (an image frame between two texts "I" in a
// colour of their own, made with the page model) opened through
// File > Open; the frame clicked (selected: its handles appear and the
// status panes change), dragged 10 mm to the right (the window shows the
// frame there), the move undone and redone from the Report menu, then the
// context menu opened by the right button and closed by Escape. The frame
// and a text grouped, turned and deleted from the Report menu and the
// keyboard, each step undone. The frame sized by its handle and copied
// through the clipboard. Shapes drawn with the drawing bar's tools. The
// frame turned by the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "report_screen.h"
#include "framed_report.h"

namespace report_controller_desktop {

namespace fs = std::filesystem;

// The texts' colour; the frame's outline and handles are the dark pixels.
constexpr int kRed = 220, kGreen = 40, kBlue = 160;

std::vector<int> measure(const std::string& name, const std::string& mode, const desktop::Geometry& area,
                         const std::vector<std::string>& extra = {}) {
    return desktop::measureReportScreen(name, mode, area, extra);
}

std::string makeReport(const fs::path& dir) {
    return reptest::makeReport(
        (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir, "moved",
        [](CZylReportModel& model) {
            reptest::insertMarkerGlyphs(model, RGB(kRed, kGreen, kBlue));
            auto frame = std::make_unique<CZylReportImage>();
            frame->CreateParts(300, 600, 1100, 1000);
            frame->SetName("Micrograph");
            return model.InsertComponent(static_cast<CODComponent*>(frame.release())) != 0;
        });
}

// The report opened through File > Open; the two glyphs, 150 mm apart on
// the page, give the page's scale and place on the screen.
class ReportControllerOnDesktop : public desktop::DesktopTest {
protected:
    void openReport() {
        ASSERT_FALSE(makeReport(dir).empty());
        desktop::writeReportProfile(dir, "SnapToGrid=0\n");
        main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
        ASSERT_FALSE(main.empty()) << app->errors();
        ASSERT_EQ(desktop::openFileByKeys(main, "moved.zrd"), "") << app->errors();
        window = desktop::windowGeometry(main);
        std::vector<int> glyphs;
        ASSERT_TRUE(desktop::waitFor([&] {
            glyphs = measure("controller-opened", "glyphs", window,
                             {std::to_string(kRed), std::to_string(kGreen), std::to_string(kBlue)});
            return glyphs.size() == 3 && glyphs[1] > glyphs[0];
        })) << app->errors();
        scale = (glyphs[1] - glyphs[0]) / 1500.0;  // pixels per tenth of a millimetre
        ASSERT_GT(scale, 0.1);
        left = glyphs[0] - 100 * scale;
        top = glyphs[2] - 100 * scale;
        const auto [areaLeft, areaTop] = at(150, 450);
        const auto [areaRight, areaBottom] = at(1400, 1150);
        around = {areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop};
        // Below the frame, where it never goes: what changes there is the
        // status panes of the report window.
        const int below = at(0, 1300).second;
        ASSERT_LT(below, window.y + window.height);
        status = {window.x, below, window.width, window.y + window.height - below};
    }
    // The screen point of a page point (tenths of a millimetre).
    std::pair<int, int> at(int x, int y) const { return {int(left + x * scale), int(top + y * scale)}; }
    // Clicks the frame; the bounds of its handles once they show.
    std::vector<int> selectFrame(const std::string& name) {
        const auto [cx, cy] = at(700, 800);
        desktop::clickAt(cx, cy);
        std::vector<int> selected;
        EXPECT_TRUE(desktop::waitFor([&] {
            selected = measure(name, "handles", around);
            return selected.size() == 4 && selected[0] >= 0;
        })) << app->errors();
        return selected;
    }
    // Alt+F4 asks about the changed report; Enter saves it.
    void leaveSaving() { ASSERT_EQ(desktop::quitSavingChanges(*app, main), 0) << app->errors(); }

    std::string main;
    desktop::Geometry window{}, around{}, status{};
    double scale = 0, left = 0, top = 0;
};

TEST_F(ReportControllerOnDesktop, APersonSelectsAFrameDragsIt10MillimetresAndOpensTheContextMenu) {
    ASSERT_NO_FATAL_FAILURE(openReport());
    const int statusBefore = measure("controller-status-before", "digest", status)[0];
    EXPECT_EQ(measure("controller-unselected", "handles", around)[0], -1) << "no handles yet";
    const auto [cx, cy] = at(700, 800);
    const std::vector<int> selected = selectFrame("controller-selected");
    ASSERT_TRUE(selected.size() == 4 && selected[0] >= 0);
    EXPECT_NEAR(selected[2] - selected[0], 800 * scale + 6, 4) << "handles around the frame's 80 mm";
    EXPECT_NEAR(selected[3] - selected[1], 400 * scale + 6, 4) << "and its 40 mm";
    int statusSelected = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        statusSelected = measure("controller-status-selected", "digest", status)[0];
        return statusSelected != statusBefore;
    })) << "the status panes show the frame";

    const int distance = int(100 * scale + 0.5);
    desktop::drag(cx, cy, cx + distance, cy);
    std::vector<int> moved;
    ASSERT_TRUE(desktop::waitFor([&] {
        moved = measure("controller-moved", "handles", around);
        return moved.size() == 4 && std::abs(moved[0] - (selected[0] + distance)) <= 3;
    })) << "frame at " << (moved.empty() ? -1 : moved[0]) << ", expected " << selected[0] + distance << " "
        << app->errors();
    EXPECT_NEAR(moved[1], selected[1], 3) << "moved sideways only";
    EXPECT_NEAR(moved[2] - moved[0], selected[2] - selected[0], 3) << "same size";
    EXPECT_TRUE(desktop::waitFor([&] {
        return measure("controller-status-moved", "digest", status)[0] != statusSelected;
    })) << "the status panes follow the frame";

    // Report > Undo: the frame back where it was, still selected.
    desktop::focus(main);
    desktop::keys({"alt+r", "u"});
    std::vector<int> undone;
    EXPECT_TRUE(desktop::waitFor([&] {
        undone = measure("controller-undone", "handles", around);
        return undone.size() == 4 && std::abs(undone[0] - selected[0]) <= 1;
    })) << "frame at " << (undone.empty() ? -1 : undone[0]) << ", expected " << selected[0] << " " << app->errors();
    desktop::keys({"alt+r", "e"});
    EXPECT_TRUE(desktop::waitFor([&] {
        const std::vector<int> redone = measure("controller-redone", "handles", around);
        return redone.size() == 4 && redone[0] == moved[0];
    })) << app->errors();

    // The right button opens the context menu; Escape closes it.
    const std::vector<std::string> before = desktop::visibleWindows("");
    desktop::xdotool({"mousemove", "--sync", std::to_string(cx + distance), std::to_string(cy), "click", "3"});
    const std::string menu = desktop::waitForNewWindow(before);
    ASSERT_FALSE(menu.empty()) << app->errors();
    desktop::screenshot("controller-context-menu");
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::newWindows(before).empty(); })) << app->errors();

    leaveSaving();
}

// The arrow keys move the selected frame a tenth of a millimetre a press,
// half a millimetre with Shift; F2 edits the selected text in place, and
// what is typed stays when Escape ends the editing.
TEST_F(ReportControllerOnDesktop, APersonMovesAFrameByArrowKeysAndEditsATextWithF2) {
    ASSERT_NO_FATAL_FAILURE(openReport());
    const int statusBefore = measure("keys-status-before", "digest", status)[0];
    const std::vector<int> selected = selectFrame("keys-selected");
    ASSERT_TRUE(selected.size() == 4 && selected[0] >= 0);
    int statusSelected = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        statusSelected = measure("keys-status-selected", "digest", status)[0];
        return statusSelected != statusBefore;
    })) << app->errors();

    desktop::keys({"Right", "Right", "Right"});
    const int right = int(3 * scale + 0.5);
    std::vector<int> moved;
    EXPECT_TRUE(desktop::waitFor([&] {
        moved = measure("keys-right", "handles", around);
        return moved.size() == 4 && measure("keys-status-right", "digest", status)[0] != statusSelected;
    })) << app->errors();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_NEAR(moved[0], selected[0] + right, 1) << "three tenths of a millimetre to the right";
    EXPECT_EQ(moved[1], selected[1]);
    desktop::keys({"shift+Down"});
    const int down = int(5 * scale + 0.5);
    EXPECT_TRUE(desktop::waitFor([&] {
        moved = measure("keys-shift-down", "handles", around);
        return moved.size() == 4 && std::abs(moved[1] - (selected[1] + down)) <= 1;
    })) << "frame top at " << (moved.empty() ? -1 : moved[1]) << ", expected " << selected[1] + down << " "
        << app->errors();
    EXPECT_NEAR(moved[0], selected[0] + right, 1) << "half a millimetre down only";

    // F2 on the selected left text: its edit window opens over it; the
    // letters typed and Escape leave the page showing the new text.
    const auto [tx, ty] = at(350, 250);
    const auto [textLeft, textTop] = at(80, 80);
    const auto [textRight, textBottom] = at(620, 420);
    const desktop::Geometry text{textLeft, textTop, textRight - textLeft, textBottom - textTop};
    desktop::clickAt(tx, ty);
    int textSelected = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        const std::vector<int> handles = measure("keys-text-selected", "handles", text);
        textSelected = measure("keys-text-selected", "digest", text)[0];
        return handles.size() == 4 && handles[0] >= 0;
    })) << app->errors();
    desktop::keys({"F2"});
    EXPECT_TRUE(desktop::waitFor([&] { return measure("keys-text-editing", "digest", text)[0] != textSelected; }))
        << "the edit window shows over the text " << app->errors();
    desktop::typeText("WW");
    desktop::keys({"Escape"});
    std::vector<int> glyphs;
    EXPECT_TRUE(desktop::waitFor([&] {
        glyphs = measure("keys-text-edited", "glyphs", text,
                         {std::to_string(kRed), std::to_string(kGreen), std::to_string(kBlue)});
        return glyphs.size() == 3 && glyphs[1] > glyphs[0] + int(50 * scale);
    })) << "the text is wider with the typed letters " << app->errors();

    leaveSaving();
}

// A person selects the frame and the left text (click, Shift+click),
// groups them by Report > Arrange > Group, turns the group by Report >
// Arrange > Rotate Right and deletes it by the Delete key; three times
// Report > Undo give back, pixel for pixel, the window as it was before
// each step.
TEST_F(ReportControllerOnDesktop, APersonGroupsRotatesAndDeletesAndUndoesEachStep) {
    ASSERT_NO_FATAL_FAILURE(openReport());
    // The page from its top left corner to below and right of where the
    // turned group reaches.
    const auto [pageLeft, pageTop] = at(0, 0);
    const auto [pageRight, pageBottom] = at(1500, 1250);
    const desktop::Geometry page{pageLeft, pageTop, pageRight - pageLeft, pageBottom - pageTop};
    const auto shot = [&](const std::string& name) {
        return std::vector<int>{measure(name, "digest", page)[0], measure(name + "-status", "digest", status)[0]};
    };
    const auto handles = [&](const std::string& name) { return measure(name, "handles", page); };

    const std::vector<int> frameOnly = selectFrame("arrange-frame");
    ASSERT_TRUE(frameOnly.size() == 4 && frameOnly[0] >= 0);
    const auto [tx, ty] = at(350, 250);
    // Shift+click on the text; the handles then go round the frame and the
    // text. A click whose Shift a loaded machine lost selects the text
    // alone: the frame is clicked and the text Shift+clicked again.
    std::vector<int> both;
    const auto bothSelected = [&] {
        desktop::xdotool({"mousemove", "--sync", std::to_string(tx), std::to_string(ty), "keydown", "shift", "click",
                          "1", "keyup", "shift"});
        return desktop::waitFor([&] {
            both = handles("arrange-both");
            return both.size() == 4 && both[0] < frameOnly[0] - 100 * scale && both[1] < frameOnly[1] - 100 * scale &&
                   std::abs(both[2] - frameOnly[2]) <= 2 && std::abs(both[3] - frameOnly[3]) <= 2;
        }, 10000);
    };
    for (int attempt = 0; !bothSelected(); ++attempt) {
        ASSERT_LT(attempt, 3) << "the handles go round the frame and the text " << app->errors();
        ASSERT_EQ(selectFrame("arrange-frame-again"), frameOnly) << app->errors();
    }
    const std::vector<int> selected = shot("arrange-selected");

    // Report > Arrange > the item of the key, each menu waited for until it
    // is drawn (and takes the keys). Arrange is the item above the last
    // (Bars). A key that a loaded machine let reach the wrong menu leaves
    // the menus open: they are closed and opened again.
    const auto arrange = [&](const std::string& key) {
        desktop::focus(main);
        const std::vector<std::string> before = desktop::visibleWindows("");
        const auto closed = [&](int timeoutMs) {
            return desktop::waitFor([&] { return desktop::newWindows(before).empty(); }, timeoutMs);
        };
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string report = desktop::openMenuWithKeys({"alt+r"});
            ASSERT_FALSE(report.empty()) << app->errors();
            desktop::settledDarkPixels(report, "arrange-report-menu");
            desktop::keys({"Up", "Up"});
            const std::string menu = desktop::openMenuWithKeys({"Right"});
            ASSERT_FALSE(menu.empty()) << app->errors();
            desktop::settledDarkPixels(menu, "arrange-menu");
            desktop::keys({key});
            if (closed(10000)) return;
            desktop::keys({"Escape", "Escape", "Escape"});
            ASSERT_TRUE(closed(20000)) << app->errors();
        }
        FAIL() << "Report > Arrange did not take the key " << key << " " << app->errors();
    };

    // Group; a click on the text then selects the whole group.
    ASSERT_NO_FATAL_FAILURE(arrange("g"));
    desktop::clickAt(tx, ty);
    std::vector<int> grouped;
    ASSERT_TRUE(desktop::waitFor([&] {
        grouped = shot("arrange-grouped");
        return handles("arrange-grouped-handles") == both;
    })) << "one click selects the frame and the text together " << app->errors();

    ASSERT_NO_FATAL_FAILURE(arrange("r"));  // Rotate Right
    std::vector<int> turned;
    ASSERT_TRUE(desktop::waitFor([&] {
        const std::vector<int> h = handles("arrange-turned-handles");
        turned = shot("arrange-turned");
        // 100 mm wide and 90 mm high before, 90 mm wide and 100 mm high now.
        return h.size() == 4 && h[0] >= 0 && h[2] - h[0] < both[2] - both[0] - 5 * scale &&
               h[3] - h[1] > both[3] - both[1] + 5 * scale;
    })) << app->errors();
    // Turned right: the text, left of the group's middle, is right of it now.
    const std::vector<int> text = measure("arrange-turned-text", "glyphs", page,
                                          {std::to_string(kRed), std::to_string(kGreen), std::to_string(kBlue)});
    ASSERT_EQ(text.size(), 3u);
    EXPECT_GT(text[0], at(600, 0).first) << "the text turned clockwise to the right";

    // The key goes to the page: a click on the selected group gives it the
    // focus and leaves the selection as it is.
    const auto [gx, gy] = at(600, 550);
    desktop::clickAt(gx, gy);
    desktop::keys({"Delete"});
    std::vector<int> deleted;
    ASSERT_TRUE(desktop::waitFor([&] {
        deleted = shot("arrange-deleted");
        return handles("arrange-deleted-handles")[0] == -1 && deleted != turned;
    })) << "the group is gone " << app->errors();

    const std::pair<const char*, const std::vector<int>*> undone[] = {
        {"arrange-undo-delete", &turned}, {"arrange-undo-rotate", &grouped}, {"arrange-undo-group", &selected}};
    for (const auto& [name, before] : undone) {
        desktop::focus(main);
        desktop::keys({"alt+r", "u"});
        EXPECT_TRUE(desktop::waitFor([&, name = name, before = before] { return shot(name) == *before; }))
            << name << " " << app->errors();
    }

    leaveSaving();
}

// The frame's south-east handle dragged 10 mm right and down sizes it (its
// handles then surround a larger frame); Ctrl+C and Ctrl+V put a copy
// beside it, which is selected alone.
TEST_F(ReportControllerOnDesktop, APersonSizesAFrameByItsHandleAndPastesACopy) {
    ASSERT_NO_FATAL_FAILURE(openReport());
    const std::vector<int> selected = selectFrame("sizing-selected");
    ASSERT_TRUE(selected.size() == 4 && selected[0] >= 0);
    const int distance = int(100 * scale + 0.5);
    // The handle's square is centred 3 pixels inside the handles' bounds.
    desktop::drag(selected[2] - 3, selected[3] - 3, selected[2] - 3 + distance, selected[3] - 3 + distance);
    std::vector<int> sized;
    ASSERT_TRUE(desktop::waitFor([&] {
        sized = measure("sizing-sized", "handles", around);
        return sized.size() == 4 && std::abs(sized[2] - (selected[2] + distance)) <= 3;
    })) << "handles end at " << (sized.empty() ? -1 : sized[2]) << ", expected " << selected[2] + distance << " "
        << app->errors();
    EXPECT_NEAR(sized[3], selected[3] + distance, 3) << "grown downwards too";
    EXPECT_NEAR(sized[0], selected[0], 1) << "the opposite corner stays";
    EXPECT_NEAR(sized[1], selected[1], 1);

    desktop::focus(main);
    desktop::keys({"ctrl+c", "ctrl+v"});
    const int aside = int(50 * scale + 0.5);
    std::vector<int> pasted;
    EXPECT_TRUE(desktop::waitFor([&] {
        pasted = measure("sizing-pasted", "handles", around);
        return pasted.size() == 4 && std::abs(pasted[0] - (sized[0] + aside)) <= 2;
    })) << "handles from " << (pasted.empty() ? -1 : pasted[0]) << ", expected " << sized[0] + aside << " "
        << app->errors();
    EXPECT_NEAR(pasted[1], sized[1] + aside, 2) << "the copy lies 5 mm right and down";
    EXPECT_NEAR(pasted[2] - pasted[0], sized[2] - sized[0], 2) << "as large as the sized frame";

    leaveSaving();
}

// The centre of a report bar's button image (index in the button strips)
// in the main window; (-1, -1) while it is not shown.
std::pair<int, int> findBarButton(const std::string& name, int image, const desktop::Geometry& frame) {
    std::vector<std::string> args = desktop::screenshotArea(name, frame);
    args.insert(args.begin(), (orvtest::sourceDir() / "host/tests/desktop/bar_button.py").string());
    args.insert(args.begin() + 2, std::to_string(image));
    std::istringstream out(orvtest::runTool(orvtest::kPython, args).out);
    int x = -1, y = -1;
    out >> x >> y;
    return {x, y};
}

// The share of points along the segment (its ends left out) where the
// screenshot is dark at the point or a pixel beside it (the page's points
// fall on whole pixels either way; the grid's dots are single pixels).
double darkShare(const fs::path& png, std::pair<int, int> from, std::pair<int, int> to) {
    constexpr int kSamples = 20;
    std::vector<std::pair<int, int>> points;
    for (int i = 1; i <= kSamples; ++i) {
        const double t = i / double(kSamples + 1);
        const int x = int(from.first + t * (to.first - from.first) + 0.5);
        const int y = int(from.second + t * (to.second - from.second) + 0.5);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) points.emplace_back(x + dx, y + dy);
    }
    const std::vector<unsigned> colours = desktop::pixels(png, points);
    int dark = 0;
    for (size_t i = 0; i < colours.size(); i += 9)
        dark += std::any_of(colours.begin() + long(i), colours.begin() + long(i + 9), [](unsigned c) {
            return ((c >> 16) & 0xff) < 96 && ((c >> 8) & 0xff) < 96 && (c & 0xff) < 96;
        });
    return dark / double(kSamples);
}

// The drawing bar shown from the Report menu; its Rectangle button and a
// drag on the page: the rectangle's outline is on the page where it was
// dragged, selected. Its Polyline button, three clicks and the right
// button: a line through the three points, selected, and the status panes
// tell of it.
TEST_F(ReportControllerOnDesktop, APersonDrawsARectangleAndAPolylineWithTheDrawingBar) {
    ASSERT_NO_FATAL_FAILURE(openReport());
    const desktop::Geometry frame = desktop::windowGeometry(main);
    constexpr int kPolylineImage = 47, kRectangleImage = 49;
    desktop::focus(main);
    desktop::keys({"alt+r", "b", "d"});
    std::pair<int, int> rectangle;
    ASSERT_TRUE(desktop::waitFor([&] {
        rectangle = findBarButton("drawing-bar", kRectangleImage, frame);
        return rectangle.first >= 0;
    })) << "the drawing bar shows its Rectangle button " << app->errors();
    const std::pair<int, int> polyline = findBarButton("drawing-bar-polyline", kPolylineImage, frame);
    ASSERT_GE(polyline.first, 0);

    // The page's points from the glyphs are good to a few pixels, and the
    // grid may catch the pointer: the shapes are checked on their own
    // handles, where the drag and the clicks put them.
    constexpr int kNear = 20;
    desktop::clickAt(rectangle.first, rectangle.second);
    const auto [x1, y1] = at(700, 150);
    const auto [x2, y2] = at(1400, 500);
    desktop::drag(x1, y1, x2, y2);
    const auto [areaLeft, areaTop] = at(600, 80);
    const auto [areaRight, areaBottom] = at(1500, 570);
    const desktop::Geometry drawn{areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop};
    std::vector<int> handles;
    ASSERT_TRUE(desktop::waitFor([&] {
        handles = measure("drawing-rectangle", "handles", drawn);
        return handles.size() == 4 && handles[0] >= 0;
    })) << "the new rectangle is selected " << app->errors();
    EXPECT_NEAR(handles[0] + 3, x1, kNear);
    EXPECT_NEAR(handles[1] + 3, y1, kNear);
    EXPECT_NEAR(handles[2] - handles[0] - 6, 700 * scale, 3) << "70 mm wide";
    EXPECT_NEAR(handles[3] - handles[1] - 6, 350 * scale, 3) << "35 mm high";
    const int left = handles[0] + 3, right = handles[2] - 3, upper = handles[1] + 3, lower = handles[3] - 3;
    const fs::path png = desktop::screenshot("drawing-rectangle-outline");
    EXPECT_EQ(darkShare(png, {left, upper}, {right, upper}), 1.0) << "the top edge";
    EXPECT_EQ(darkShare(png, {right, upper}, {right, lower}), 1.0) << "the right edge";
    EXPECT_EQ(darkShare(png, {left, lower}, {right, lower}), 1.0) << "the bottom edge";
    EXPECT_EQ(darkShare(png, {left, upper}, {left, lower}), 1.0) << "the left edge";
    EXPECT_EQ(darkShare(png, {left + 20, upper + 20}, {right - 20, lower - 20}), 0.0)
        << "the white inside covers the grid";

    int statusRectangle = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        statusRectangle = measure("drawing-status-rectangle", "digest", status)[0];
        return statusRectangle == measure("drawing-status-rectangle-again", "digest", status)[0];
    })) << app->errors();

    desktop::clickAt(polyline.first, polyline.second);
    const std::vector<std::pair<int, int>> points = {at(200, 1100), at(700, 1250), at(1200, 1100)};
    for (const auto& [x, y] : points) desktop::clickAt(x, y);
    desktop::xdotool({"mousemove", "--sync", std::to_string(points[2].first + 20), std::to_string(points[2].second),
                      "click", "3"});
    const auto [lineLeft, lineTop] = at(120, 1030);
    const auto [lineRight, lineBottom] = at(1280, 1320);
    const desktop::Geometry line{lineLeft, lineTop, lineRight - lineLeft, lineBottom - lineTop};
    ASSERT_TRUE(desktop::waitFor([&] {
        handles = measure("drawing-polyline", "handles", line);
        return handles.size() == 4 && handles[0] >= 0;
    })) << "the new line is selected " << app->errors();
    EXPECT_NEAR(handles[0] + 3, points[0].first, kNear);
    EXPECT_NEAR(handles[1] + 3, points[0].second, kNear);
    EXPECT_NEAR(handles[2] - handles[0] - 6, 1000 * scale, 3) << "100 mm from the first point to the last";
    EXPECT_NEAR(handles[3] - handles[1] - 6, 150 * scale, 3) << "15 mm down to the middle point";
    const std::pair<int, int> first{handles[0] + 3, handles[1] + 3}, middle{(handles[0] + handles[2]) / 2, handles[3] - 3},
        last{handles[2] - 3, handles[1] + 3};
    const fs::path linePng = desktop::screenshot("drawing-polyline-segments");
    EXPECT_EQ(darkShare(linePng, first, middle), 1.0) << "the first segment";
    EXPECT_EQ(darkShare(linePng, middle, last), 1.0) << "the second segment";
    EXPECT_LT(darkShare(linePng, {first.first + 20, first.second}, {last.first - 20, last.second}), 0.5)
        << "no segment closes the line";
    EXPECT_TRUE(desktop::waitFor([&] {
        return measure("drawing-status-polyline", "digest", status)[0] != statusRectangle;
    })) << "the status panes show the new line " << app->errors();

    leaveSaving();
}

// Report > Component > Rotate, then a drag on the frame from 30 mm right
// of its middle to 30 mm below it turns it a quarter clockwise (a frame
// turns by quarters only, so a pointer a little off still gives one): its
// handles go round a frame 40 mm wide and 80 mm high about the same
// middle. Report > Undo gives the frame back as it was.
TEST_F(ReportControllerOnDesktop, APersonTurnsAFrameAQuarterByTheMouse) {
    ASSERT_NO_FATAL_FAILURE(openReport());
    const auto [pageLeft, pageTop] = at(0, 0);
    const auto [pageRight, pageBottom] = at(1500, 1250);
    const desktop::Geometry page{pageLeft, pageTop, pageRight - pageLeft, pageBottom - pageTop};
    const std::vector<int> selected = selectFrame("turn-selected");
    ASSERT_TRUE(selected.size() == 4 && selected[0] >= 0);
    desktop::focus(main);
    const std::vector<std::string> before = desktop::visibleWindows("");
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+r"}).empty()) << app->errors();
    ASSERT_FALSE(desktop::openMenuWithKeys({"m"}).empty()) << app->errors();
    desktop::keys({"a"});  // Rot&ate
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::newWindows(before).empty(); })) << app->errors();

    // From the middle of the handles, 30 mm to the right, then below.
    const int middleX = (selected[0] + selected[2]) / 2, middleY = (selected[1] + selected[3]) / 2;
    const int reach = int(300 * scale + 0.5);
    desktop::drag(middleX + reach, middleY, middleX, middleY + reach);
    std::vector<int> turned;
    ASSERT_TRUE(desktop::waitFor([&] {
        turned = measure("turn-turned", "handles", page);
        return turned.size() == 4 && turned[0] >= 0 && turned[2] - turned[0] < turned[3] - turned[1];
    })) << app->errors();
    EXPECT_NEAR(turned[2] - turned[0], 400 * scale + 6, 4) << "40 mm wide now";
    EXPECT_NEAR(turned[3] - turned[1], 800 * scale + 6, 4) << "and 80 mm high";
    EXPECT_NEAR(turned[0] + turned[2], selected[0] + selected[2], 4) << "about the same middle";
    EXPECT_NEAR(turned[1] + turned[3], selected[1] + selected[3], 4);

    desktop::focus(main);
    desktop::keys({"alt+r", "u"});
    EXPECT_TRUE(desktop::waitFor([&] { return measure("turn-undone", "handles", page) == selected; }))
        << app->errors();

    leaveSaving();
}

}  // namespace report_controller_desktop
