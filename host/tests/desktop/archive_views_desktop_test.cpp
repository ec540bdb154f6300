// The archive window's views on the desktop, as a person switches them: an
// image database opened from the command line shows its gallery; Database
// > Views > Form, Sheet, Gallery and Next View chosen by keyboard (Alt+D,
// W, then the item's mnemonic), and the archive tool bar's Form, Sheet and
// Gallery buttons clicked with the mouse. Each view is told apart by the
// screen over the main window: a new view changes it, the same view shows
// the same picture again.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../two_record_archive.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;

// The green of the gallery button's icon on the archive tool bar, and
// where the buttons' centres lie from the icon's left edge: the form
// and sheet buttons follow at the bar's button pitch.
constexpr char kGalleryIconGreen[] = "(40, 150, 60)";
// The caption colour of the active document window.
constexpr char kActiveCaption[] = "(10, 36, 106)";
constexpr int kButtonPitch = 25, kIconToCentre = 5;

class ArchiveViewsOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        hosttest::makeTwoRecordArchive(dir);
    }

    // A screenshot once the main window has shown the same for a second
    // (thumbnails and captions are drawn after the window comes).
    fs::path settled(const std::string& name) const {
        using Clock = std::chrono::steady_clock;
        fs::path last = desktop::screenshot(name + "-0");
        auto sameSince = Clock::now();
        for (int i = 1; i < 40; ++i) {
            const fs::path next = desktop::screenshot(name + "-" + std::to_string(i));
            if (changed(last, next) != 0.0)
                sameSince = Clock::now();
            else if (Clock::now() - sameSince >= std::chrono::seconds(1))
                return next;
            last = next;
        }
        return last;
    }

    // The share of the main window's pixels that differ between two screenshots.
    double changed(const fs::path& a, const fs::path& b) const {
        const Geometry g = desktop::windowGeometry(main);
        const auto r = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nimport numpy\nfrom PIL import Image\n"
                               "x, y, w, h = map(int, sys.argv[3:7])\n"
                               "a = numpy.asarray(Image.open(sys.argv[1]).convert('L'), dtype=int)[y:y + h, x:x + w]\n"
                               "b = numpy.asarray(Image.open(sys.argv[2]).convert('L'), dtype=int)[y:y + h, x:x + w]\n"
                               "print((abs(a - b) > 16).mean())\n",
                               a.string(), b.string(), std::to_string(g.x), std::to_string(g.y),
                               std::to_string(g.width), std::to_string(g.height)});
        return r.exitCode == 0 ? std::atof(r.out.c_str()) : 1.0;
    }

    // Waits until the screen over the main window differs from `before` by
    // more than 2 % (`differ`) or matches `same` (a view shown again); the
    // settled screenshot.
    fs::path waitForView(const std::string& name, const fs::path& before, bool differ) const {
        fs::path now;
        desktop::waitFor([&] {
            now = settled(name);
            const double share = changed(before, now);
            return differ ? share > 0.02 : share < 0.002;
        });
        return now;
    }

    // The screen point of the archive tool bar's button `index` (0 gallery,
    // 1 form, 2 sheet): below the active archive window's caption (the only
    // one in the caption colour), found by the gallery icon's green;
    // (-1, -1) for none.
    std::pair<int, int> toolBarButton(const fs::path& shot, int index) const {
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nimport numpy\nfrom PIL import Image\n"
             "a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'))\n"
             "rows, cols = numpy.nonzero(numpy.all(a == " +
                 std::string(kActiveCaption) +
                 ", axis=2))\n"
                 "if not len(rows): print(-1, -1); sys.exit()\n"
                 "top, left = rows.max() + 1, cols.min()\n"
                 "bar = numpy.all(a[top:top + 40, left:left + 200] == " +
                 std::string(kGalleryIconGreen) +
                 ", axis=2)\n"
                 "r, c = numpy.nonzero(bar)\n"
                 "print(left + c.min(), top + (r.min() + r.max()) // 2) if len(r) else print(-1, -1)\n",
             shot.string()});
        std::istringstream at(r.out);
        int left = -1, middle = -1;
        at >> left >> middle;
        if (left < 0) return {-1, -1};
        return {left + kIconToCentre + index * kButtonPitch, middle};
    }

    void chooseView(char mnemonic) const {
        desktop::focus(main);
        desktop::keys({"alt+d", "w", std::string(1, mnemonic)});
    }

    std::string main;
};

TEST_F(ArchiveViewsOnDesktop, ViewsChosenByMenuKeysAndByToolBarButtons) {
    main = desktop::startWorkbench(app, dir, {"lab.oar"});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    // The archive window is up once its tool bar shows the gallery icon.
    fs::path gallery;
    ASSERT_TRUE(desktop::waitFor([&] { return toolBarButton(gallery = settled("gallery"), 0).first >= 0; }))
        << "the archive window did not show\n"
        << app->errors();

    chooseView('f');
    const fs::path form = waitForView("form", gallery, true);
    EXPECT_GT(changed(gallery, form), 0.02) << "Database > Views > Form changed nothing\n" << app->errors();
    chooseView('s');
    const fs::path sheet = waitForView("sheet", form, true);
    EXPECT_GT(changed(form, sheet), 0.02) << "Database > Views > Sheet changed nothing";
    chooseView('g');
    const fs::path galleryAgain = waitForView("gallery-again", gallery, false);
    EXPECT_LT(changed(gallery, galleryAgain), 0.002) << "Database > Views > Gallery did not bring the gallery back";
    chooseView('n');
    const fs::path next = waitForView("next", form, false);
    EXPECT_LT(changed(form, next), 0.002) << "Next View after the gallery is not the form";

    // The tool bar's buttons: sheet, then gallery.
    const auto [sheetX, sheetY] = toolBarButton(next, 2);
    ASSERT_GE(sheetX, 0) << "the archive tool bar's gallery icon is not on the screen";
    desktop::clickAt(sheetX, sheetY);
    const fs::path sheetByButton = waitForView("sheet-button", sheet, false);
    EXPECT_LT(changed(sheet, sheetByButton), 0.002) << "the Sheet button did not show the sheet";
    const auto [galleryX, galleryY] = toolBarButton(sheetByButton, 0);
    desktop::clickAt(galleryX, galleryY);
    const fs::path galleryByButton = waitForView("gallery-button", gallery, false);
    EXPECT_LT(changed(gallery, galleryByButton), 0.002) << "the Gallery button did not show the gallery";

    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
