// Page templates and layout on a real X server, as a person does it with
// the Report menu: New Report, Page Templates and Records > New Page
// Template shows a blank template page, a rectangle drawn on it, End
// Template Editing asks whether the template is kept and names it in the
// Save Page as Template dialog, and the report's page shows again as it
// was. Then three rectangles drawn unevenly, all taken in a rubber band,
// Arrange > Space Evenly Across: the middle one lies halfway between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"
#include "report_screen.h"

namespace {

namespace fs = std::filesystem;

class PageTemplateLayoutOnDesktop : public desktop::DesktopTest {
protected:
    // A new report from the template the dialog offers, nothing snapping,
    // page templates editable in documents.
    void newReport() {
        desktop::writeReportProfile(dir, "SnapToGrid=0\nPagetemplateEdit=1\n");
        main = desktop::startWorkbench(app, dir, {});
        ASSERT_FALSE(main.empty()) << app->errors();
        ASSERT_EQ(desktop::newReportByKeys(), "") << app->errors();
        ASSERT_TRUE(desktop::reportWindowOnScreen(main, "template-new-report", &window)) << app->errors();
        cx = window.x + window.width / 2;
        cy = window.y + window.height / 2;
        page = {cx - 220, cy - 170, 440, 300};
    }
    // The digest of the page's middle once two screenshots in a row agree.
    int settledDigest(const std::string& name) {
        int last = -1, now = -2;
        desktop::waitFor([&] {
            last = now;
            now = desktop::measureReportScreen(name, "digest", page)[0];
            return now == last;
        });
        return now;
    }
    void menu(const std::vector<std::string>& path) {
        desktop::focus(main);
        std::vector<std::string> keys{"alt+r"};
        keys.insert(keys.end(), path.begin(), path.end());
        desktop::keys(keys);
    }
    void drawRectangle(int x1, int y1, int x2, int y2) {
        menu({"t", "r"});
        desktop::drag(x1, y1, x2, y2);
    }
    // The bounds of the selection handles around (x, y) after a click there.
    std::vector<int> handlesAfterClick(int x, int y, const std::string& name) {
        desktop::clickAt(x, y);
        const desktop::Geometry around{x - 70, y - 50, 140, 100};
        std::vector<int> handles;
        desktop::waitFor([&] {
            handles = desktop::measureReportScreen(name, "handles", around);
            return handles.size() == 4 && handles[0] >= 0;
        });
        return handles;
    }

    std::string main;
    desktop::Geometry window{}, page{};
    int cx = 0, cy = 0;
};

TEST_F(PageTemplateLayoutOnDesktop, APersonMakesAPageTemplateAndSpacesRectanglesEvenly) {
    ASSERT_NO_FATAL_FAILURE(newReport());
    const int blank = settledDigest("template-blank-page");

    // Page Templates and Records > New Page Template: a blank template page.
    menu({"c", "n"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::measureReportScreen("template-new", "digest", page)[0] != blank; }))
        << app->errors();
    const int templatePage = settledDigest("template-new-settled");
    drawRectangle(cx - 100, cy - 60, cx + 100, cy + 60);
    ASSERT_TRUE(desktop::waitFor(
        [&] { return desktop::measureReportScreen("template-drawn", "digest", page)[0] != templatePage; }))
        << app->errors();

    // End Template Editing: kept (Yes is the question's first button) under
    // the name the dialog proposes.
    menu({"c", "d"});
    const std::string question = desktop::waitForWindow("^Report$");
    ASSERT_FALSE(question.empty()) << app->errors();
    desktop::screenshot("template-question");
    desktop::focus(question);
    desktop::keys({"Return"});
    const std::string naming = desktop::waitForWindow("^Save Page as Template$");
    ASSERT_FALSE(naming.empty()) << app->errors();
    desktop::screenshot("template-naming");
    desktop::focus(naming);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Save Page as Template$")) << app->errors();
    // The report's own page again, as it was before.
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::measureReportScreen("template-ended", "digest", page)[0] == blank; }))
        << app->errors();

    // Three rectangles, the middle one nearer the left one.
    const int top = cy - 40, bottom = cy + 20;
    drawRectangle(cx - 200, top, cx - 160, bottom);
    drawRectangle(cx - 140, top, cx - 100, bottom);
    drawRectangle(cx + 160, top, cx + 200, bottom);
    menu({"t", "s"});
    desktop::drag(cx - 215, top - 20, cx + 215, bottom + 20);
    desktop::screenshot("layout-selected");
    // Arrange > Space Evenly Across: the gaps become equal, the outer ones stay.
    menu({"g", "s"});
    desktop::screenshot("layout-spaced");
    const std::vector<int> middle = handlesAfterClick(cx, (top + bottom) / 2, "layout-middle");
    ASSERT_EQ(middle.size(), 4u);
    EXPECT_NEAR((middle[0] + middle[2]) / 2, cx, 4) << app->errors();
    const std::vector<int> left = handlesAfterClick(cx - 180, (top + bottom) / 2, "layout-left");
    ASSERT_EQ(left.size(), 4u);
    EXPECT_NEAR((left[0] + left[2]) / 2, cx - 180, 4) << app->errors();
}

}  // namespace
