// Scaling the spectrum graph on a real X server as a user does: Spectrum >
// View > Scale... by keyboard with the ranges typed and confirmed, then a
// drag on the graph with the mouse. Seen in screenshots (Pillow): the red
// curve's peak spreads over more of the plot after each zoom.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdio>
#include <string>

#include "../emsa_spectrum.h"
#include "desktop_session.h"

namespace {

// The red curve in a screenshot of the main window: how many columns hold
// red in the top 40 % of the curve's height (the peak's width), and the
// curve's extent (left, right, top, bottom on the screen).
struct Curve {
    int peakColumns = 0, left = 0, right = 0, top = 0, bottom = 0;
};

Curve curveIn(const std::string& main, const std::string& name) {
    const desktop::Geometry frame = desktop::windowGeometry(main);
    const auto r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\n"
         "im = Image.open(sys.argv[1]).convert('RGB')\npx = im.load()\n"
         "x, y, w, h = map(int, sys.argv[2:6])\n"
         "red = [(i, j) for j in range(y, min(y + h, im.height)) for i in range(x, min(x + w, im.width))"
         " if px[i, j] == (255, 0, 0)]\n"
         "if not red: print(0, 0, 0, 0, 0); sys.exit()\n"
         "xs = [p[0] for p in red]; ys = [p[1] for p in red]\n"
         "top, bottom = min(ys), max(ys)\n"
         "band = top + (bottom - top) * 0.4\n"
         "print(len({i for i, j in red if j <= band}), min(xs), max(xs), top, bottom)\n",
         desktop::screenshot(name).string(), std::to_string(frame.x), std::to_string(frame.y),
         std::to_string(frame.width), std::to_string(frame.height)});
    Curve c;
    std::sscanf(r.out.c_str(), "%d %d %d %d %d", &c.peakColumns, &c.left, &c.right, &c.top, &c.bottom);
    return c;
}

class SpectraScalingOnDesktop : public desktop::DesktopTest {};

}  // namespace

TEST_F(SpectraScalingOnDesktop, ScaleDialogByKeyboardAndADragZoom) {
    hosttest::writeCopperSpectrum(dir / "copper.msa");  // 64 channels of 10 eV, a peak at channel 20
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Spectra]\nIconic=0\n");
    const std::string main = desktop::startWorkbench(app, dir, {"copper.msa"});
    ASSERT_FALSE(main.empty()) << app->errors();
    Curve full;
    ASSERT_TRUE(desktop::waitFor([&] { return (full = curveIn(main, "full")).peakColumns > 0; })) << app->errors();

    // Spectrum > View > Scale...: x from 100 to 400 eV, y maximum 90, y
    // minimum 10, in the fields' order; Return confirms.
    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+s", "v", "s"}, "^Scale$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::typeThen(dialog, {"ctrl+a", "1", "0", "0"}, "Tab");
    desktop::typeThen(dialog, {"ctrl+a", "4", "0", "0"}, "Tab");
    desktop::typeThen(dialog, {"ctrl+a", "9", "0"}, "Tab");
    desktop::typeThen(dialog, {"ctrl+a", "1", "0"}, "Return");
    ASSERT_TRUE(desktop::gone("^Scale$")) << app->errors();
    Curve scaled;
    EXPECT_TRUE(desktop::waitFor([&] {
        scaled = curveIn(main, "scaled");
        return scaled.peakColumns > full.peakColumns * 3 / 2;
    })) << full.peakColumns << " -> " << scaled.peakColumns << "\n" << app->errors();

    // A drag to the right from the middle of the plot zooms in x further
    // (the curve spans the plot's width; the drag stays on its middle row).
    const int width = scaled.right - scaled.left, row = (scaled.top + scaled.bottom) / 2;
    desktop::drag(scaled.left + width * 45 / 100, row, scaled.left + width * 9 / 10, row);
    Curve dragged;
    EXPECT_TRUE(desktop::waitFor([&] {
        dragged = curveIn(main, "dragged");
        return dragged.peakColumns > scaled.peakColumns * 6 / 5;
    })) << scaled.peakColumns << " -> " << dragged.peakColumns << "\n" << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
