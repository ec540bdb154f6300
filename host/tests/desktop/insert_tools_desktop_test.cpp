// Components placed on a new report's page with the insert tools on a real
// X server, as a person does it: Report > New Report by keyboard, the image
// frame tool chosen through Report > Tools > Image and a rectangle dragged
// with the mouse (the frame shows there; clicked, its handles span the
// rectangle and the status panes show it), then the text tool through
// Report > Tools > Text, a click on the page, letters typed and Escape: the
// page shows the letters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "report_screen.h"

namespace {

namespace fs = std::filesystem;

class InsertToolsOnDesktop : public desktop::DesktopTest {
protected:
    // A new report from the template the dialog offers, nothing snapping.
    void newReport() {
        desktop::writeReportProfile(dir, "SnapToGrid=0\n");
        main = desktop::startWorkbench(app, dir, {});
        ASSERT_FALSE(main.empty()) << app->errors();
        ASSERT_EQ(desktop::newReportByKeys(), "") << app->errors();
        ASSERT_TRUE(desktop::reportWindowOnScreen(main, "tools-new-report", &window)) << app->errors();
    }
    // The dark pixels of an area once two screenshots in a row agree.
    int settledDark(const std::string& name, const desktop::Geometry& area) {
        int last = -1, now = -2;
        desktop::waitFor([&] {
            last = now;
            now = desktop::darkPixels(desktop::screenshot(name), area);
            return now == last;
        });
        return now;
    }
    // Report > Tools > the tool of the letter.
    void chooseTool(const std::string& letter) {
        desktop::focus(main);
        desktop::keys({"alt+r", "t", letter});
    }

    std::string main;
    desktop::Geometry window{};
};

TEST_F(InsertToolsOnDesktop, APersonDrawsAnImageFrameAndWritesAText) {
    ASSERT_NO_FATAL_FAILURE(newReport());
    const int cx = window.x + window.width / 2, cy = window.y + window.height / 2;
    // The frame's rectangle, on the page above the middle of the report
    // window; the status panes along the window's foot.
    const desktop::Geometry frame{cx - 200, cy - 150, 200, 140};
    const desktop::Geometry around{frame.x - 12, frame.y - 12, frame.width + 24, frame.height + 24};
    const desktop::Geometry status{window.x, window.y + window.height - 28, window.width, 24};
    const int blank = desktop::measureReportScreen("tools-blank", "digest", around)[0];

    chooseTool("i");
    desktop::drag(frame.x, frame.y, frame.x + frame.width, frame.y + frame.height);
    ASSERT_TRUE(desktop::waitFor([&] {
        return desktop::measureReportScreen("tools-frame", "digest", around)[0] != blank;
    })) << "the frame shows " << app->errors();

    // Clicked, the new frame shows its handles around the dragged rectangle
    // and the status panes show its place and size.
    const int statusBefore = desktop::measureReportScreen("tools-status-before", "digest", status)[0];
    desktop::clickAt(frame.x + frame.width / 2, frame.y + frame.height / 2);
    std::vector<int> handles;
    ASSERT_TRUE(desktop::waitFor([&] {
        handles = desktop::measureReportScreen("tools-frame-selected", "handles", around);
        return handles.size() == 4 && handles[0] >= 0;
    })) << app->errors();
    EXPECT_NEAR(handles[0], frame.x - 3, 4);
    EXPECT_NEAR(handles[1], frame.y - 3, 4);
    EXPECT_NEAR(handles[2], frame.x + frame.width + 3, 4);
    EXPECT_NEAR(handles[3], frame.y + frame.height + 3, 4);
    EXPECT_TRUE(desktop::waitFor([&] {
        return desktop::measureReportScreen("tools-status-selected", "digest", status)[0] != statusBefore;
    })) << "the status panes show the frame " << app->errors();

    // The text tool: a click places an empty 85 x 40 mm text in editing,
    // centred on the click; what is typed stays when Escape ends the
    // editing.
    const int tx = cx + 130, ty = cy + 110;
    const desktop::Geometry text{tx - 170, ty - 80, 340, 160};
    const int empty = settledDark("tools-text-empty", text);
    const int page = desktop::measureReportScreen("tools-text-page", "digest", text)[0];
    chooseTool("t");
    desktop::clickAt(tx, ty);
    ASSERT_TRUE(desktop::waitFor([&] {
        return desktop::measureReportScreen("tools-text-editing", "digest", text)[0] != page;
    })) << "the text's edit window shows " << app->errors();
    desktop::typeText("WWW");
    desktop::keys({"Escape"});
    int written = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        written = desktop::darkPixels(desktop::screenshot("tools-text-written"), text);
        return written > empty + 20;
    })) << "the letters show: " << empty << " -> " << written << " " << app->errors();
}

}  // namespace
