// Records dragged out of the archive window with the mouse, as a person
// does it: a record of the gallery dropped on the image manager's list is
// loaded into an image buffer, and the loaded image remembers its record:
// with another record selected, Database > Go to Linked Record moves the
// gallery back to the dragged one.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "../archive_by_script.h"
#include "desktop_session.h"
#include "gallery_on_screen.h"

namespace {

using arctest::GalleryCell;

// Where the image manager lists its first image buffer in the main window
// (a fresh profile on a 1280 x 1024 screen).
constexpr int kManagerRowX = 100, kManagerRowY = 142;

class GalleryDragOnDesktop : public desktop::DesktopTest {
protected:
    // Waits until the gallery shows two cells framed as expected.
    bool framesAre(const std::string& name, const std::vector<int>& expected) {
        return desktop::waitFor([&] {
            page = desktop::galleryOnScreen(main, name);
            return page.size() == 2 && page[0].red && arctest::framedCells(page) == expected;
        });
    }
    std::string describe() const { return desktop::describeCells(page) + "\n" + (app ? app->errors() : ""); }

    std::string main;
    std::vector<GalleryCell> page;
};

TEST_F(GalleryDragOnDesktop, RecordDroppedOnTheImageManagerIsLoadedWithItsLink) {
    hosttest::makeRedGreenArchive(dir, "Drag");
    if (HasFatalFailure()) return;
    main = desktop::startWorkbench(app, dir, {(dir / "db" / "Drag.oar").string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    ASSERT_TRUE(framesAre("opened", {0})) << describe();
    const std::vector<GalleryCell> cells = page;

    desktop::clickAt(cells[1].centreX(), cells[1].centreY());
    ASSERT_TRUE(framesAre("green_selected", {1})) << describe();
    const desktop::Geometry frame = desktop::windowGeometry(main);
    const desktop::Geometry firstRowTexts{frame.x + 78, frame.y + 126, 110, 34};
    ASSERT_LT(desktop::darkPixels(desktop::screenshot("manager_empty"), firstRowTexts), 20);
    desktop::drag(cells[1].centreX(), cells[1].centreY(), frame.x + kManagerRowX, frame.y + kManagerRowY);
    // The image manager lists the loaded record's image.
    ASSERT_TRUE(desktop::waitFor([&] {
        return desktop::darkPixels(desktop::screenshot("manager_loaded"), firstRowTexts) > 20;
    })) << app->errors();

    // Another record selected; the loaded image, current in the image
    // manager, leads back to the green one.
    desktop::clickAt(cells[0].centreX(), cells[0].centreY());
    ASSERT_TRUE(framesAre("red_selected", {0})) << describe();
    desktop::keys({"alt+d", "g"});
    EXPECT_TRUE(framesAre("linked", {1})) << describe();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
