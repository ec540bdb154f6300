// The open dialog's preview of a spectrum file, as a person sees it: File >
// Open by keyboard (Alt+F, O), a click on an EMSA file that numpy wrote
// (../emsa_spectrum.h) in the list, and the preview beside the list shows
// the spectrum's red curve and its description lines (file name, date,
// channel count); the Down key moves the selection on to a text file, which
// empties the preview, and the dialog closes with Escape.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../emsa_spectrum.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;

// Where the first row after ".." of the file chooser's list lies in its
// window (at 96 dots per inch, without a window manager's frame).
constexpr int kFirstFileX = 60, kFirstFileY = 121;
// The preview stands at the dialog's right edge, right of the chooser's own
// controls, in a column this wide.
constexpr int kPreviewWidth = 110;

class SpectrumPreviewOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        hosttest::writeCopperSpectrum(dir / "copper.msa");
    }

    // Counts in a rectangle of a screenshot: pure red pixels, and the bands
    // of rows holding dark pixels (lines of text, a picture).
    static std::pair<int, int> redAndTextLines(const std::vector<std::string>& area) {
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\n"
             "from PIL import Image\n"
             "im = Image.open(sys.argv[1]).convert('RGB')\n"
             "x, y, w, h = map(int, sys.argv[2:6])\n"
             "red = 0\n"
             "bands, inside = 0, False\n"
             "for j in range(y, y + h):\n"
             "    dark = False\n"
             "    for i in range(x, x + w):\n"
             "        p = im.getpixel((i, j))\n"
             "        red += p[0] > 200 and p[1] < 60 and p[2] < 60\n"
             "        dark = dark or max(p) < 80\n"
             "    bands += dark and not inside\n"
             "    inside = dark\n"
             "print(red, bands)\n",
             area[0], area[1], area[2], area[3], area[4]});
        int red = -1, bands = -1;
        std::sscanf(r.out.c_str(), "%d %d", &red, &bands);
        return {red, bands};
    }

    static void clickIn(const std::string& window, int x, int y) {
        const Geometry g = desktop::windowGeometry(window);
        desktop::xdotool({"mousemove", "--sync", std::to_string(g.x + x), std::to_string(g.y + y)});
        desktop::xdotool({"click", "1"});
    }
};

}  // namespace

TEST_F(SpectrumPreviewOnDesktop, SelectedSpectrumFileShowsItsCurveAndDescription) {
    orvtest::writeFile(dir / "notes.txt", "no spectrum\n");
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+f"}).empty()) << "the File menu did not open";
    desktop::keys({"o"});
    const std::string dialog = desktop::waitForWindow("^Open$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    const Geometry box = desktop::windowGeometry(dialog);
    const Geometry preview{box.x + box.width - kPreviewWidth - 5, box.y, kPreviewWidth, box.height};
    // The list shows "..", then the spectrum (all supported files).
    clickIn(dialog, kFirstFileX, kFirstFileY);
    std::pair<int, int> seen;
    EXPECT_TRUE(desktop::waitFor([&] {
        seen = redAndTextLines(desktop::screenshotArea("preview", preview));
        // The label "Preview:", the graph, and at least three lines of its description.
        return seen.first > 40 && seen.second >= 5;
    })) << seen.first << " red pixels, " << seen.second << " lines of text";

    // The next file, notes.txt, has no preview: Down moves the selection
    // there and the preview empties.
    desktop::keys({"Down"});
    EXPECT_TRUE(desktop::waitFor([&] {
        seen = redAndTextLines(desktop::screenshotArea("no preview", preview));
        return seen.first == 0 && seen.second == 1;  // the label alone
    })) << seen.first << " red pixels, " << seen.second << " lines of text";

    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Open$").empty(); }));
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
