// The spectrum window on a real X server: a spectrum written with numpy
// opened at the start, Spectrum > View > Zoom X In chosen by keyboard
// (Alt+S, V, Z) and the zoom button of the window's tool bar clicked: each
// time the curve is drawn anew (its red pixels move); the mouse over the
// graph puts the cross-hair's read-out into the window's status bar.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <sstream>
#include <string>

#include "desktop_session.h"

namespace {

// The active document window (its caption band, the active caption colour)
// and the curve (pure red) in a screenshot of the main window: "left top
// right bottom" of each, the curve's pixel count and a sum over its pixels'
// places that changes when the curve moves, and the dark pixels of the
// window's bottom band (its status bar).
const char* kLook = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h = map(int, sys.argv[2:6])
px = im.load()
cap = [(i, j) for j in range(y + 30, y + h) for i in range(x, x + w) if px[i, j] == (10, 36, 106)]
if not cap:
    print('none'); sys.exit()
cl, ct = min(p[0] for p in cap), min(p[1] for p in cap)
cr = max(p[0] for p in cap)
cb = max(p[1] for p in cap if p[1] < ct + 40)
red = [(i, j) for j in range(cb, y + h) for i in range(cl, cr + 1) if px[i, j] == (255, 0, 0)]
rl = min((p[0] for p in red), default=0); rr = max((p[0] for p in red), default=0)
rt = min((p[1] for p in red), default=0); rb = max((p[1] for p in red), default=0)
sig = sum(i * 7919 + j for i, j in red) % 1000000007
# Below the plot (the curve keeps above its bottom): the axis numbers, the
# scroll bar and the status bar; only the status bar's text changes.
band = sum(1 for j in range(min(rb + 100, y + h), y + h) for i in range(cl + 4, cr - 4) if sum(px[i, j]) < 200)
print(cl, ct, cr, cb, len(red), rl, rt, rr, rb, sig, band)
)";

struct Look {
    bool found = false;
    int captionLeft = 0, captionTop = 0, captionRight = 0, captionBottom = 0;
    int red = 0, redLeft = 0, redTop = 0, redRight = 0, redBottom = 0;
    long long signature = 0;
    int statusInk = 0;
};

Look look(const std::string& main, const std::string& name) {
    const desktop::Geometry g = desktop::windowGeometry(main);
    const auto r = orvtest::runTool(orvtest::kPython,
                                    {"-c", kLook, desktop::screenshot(name).string(), std::to_string(g.x),
                                     std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)});
    Look l;
    std::istringstream in(r.out);
    l.found = bool(in >> l.captionLeft >> l.captionTop >> l.captionRight >> l.captionBottom >> l.red >> l.redLeft >>
                   l.redTop >> l.redRight >> l.redBottom >> l.signature >> l.statusInk);
    return l;
}

class SpectrumWindowOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        // The window opens restored, not minimised.
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Spectra]\nIconic=0\n");
        const auto written = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys, numpy\n"
             "x = numpy.arange(400)\n"
             "y = 800 - x + 3000 * numpy.exp(-(x - 150) ** 2 / 60.0) + 1500 * numpy.exp(-(x - 290) ** 2 / 30.0)\n"
             "head = ['#FORMAT      : EMSA/MAS Spectral Data File', '#VERSION     : 1.0', '#TITLE       : Peaks',\n"
             "        '#NPOINTS     : 400.', '#NCOLUMNS    : 1.', '#XUNITS      : eV', '#YUNITS      : counts',\n"
             "        '#DATATYPE    : Y', '#XPERCHAN    : 2.0', '#OFFSET      : 100.0',\n"
             "        '#SPECTRUM    : Spectral Data Starts Here']\n"
             "with open(sys.argv[1], 'w', newline='\\r\\n') as f:\n"
             "    f.write('\\n'.join(head) + '\\n')\n"
             "    numpy.savetxt(f, y, fmt='%.4f,')\n"
             "    f.write('#ENDOFDATA   : \\n')\n",
             (dir / "peaks.msa").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
    void TearDown() override {
        desktop::DesktopTest::TearDown();
        std::filesystem::remove(orvtest::homeDir() / "orvantix.ini");
    }
};

}  // namespace

TEST_F(SpectrumWindowOnDesktop, ZoomByMenuAndToolBarAndReadout) {
    const std::string main = desktop::startWorkbench(app, dir, {"peaks.msa"});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    Look first;
    ASSERT_TRUE(desktop::waitFor([&] {
        first = look(main, "opened");
        return first.found && first.red > 100;
    })) << "the spectrum window with its curve did not show\n" << app->errors();

    // Spectrum > View > Zoom X In, by keyboard.
    desktop::keys({"alt+s", "v", "z"});
    Look zoomed;
    EXPECT_TRUE(desktop::waitFor([&] {
        zoomed = look(main, "zoomed by menu");
        return zoomed.found && zoomed.red > 100 && zoomed.signature != first.signature;
    })) << "the curve did not change\n" << app->errors();

    // The tool bar's first button (zoom x in) under the caption, by mouse.
    desktop::clickAt(zoomed.captionLeft + 18, zoomed.captionBottom + 16);
    Look clicked;
    EXPECT_TRUE(desktop::waitFor([&] {
        clicked = look(main, "zoomed by button");
        return clicked.found && clicked.red > 100 && clicked.signature != zoomed.signature;
    })) << "the button did not zoom\n" << app->errors();

    // The mouse over the graph: the cross-hair's read-out in the status bar.
    const Look idle = look(main, "idle");
    desktop::xdotool({"mousemove", std::to_string((clicked.redLeft + clicked.redRight) / 2),
                      std::to_string((clicked.redTop + clicked.redBottom) / 2)});
    Look reading;
    EXPECT_TRUE(desktop::waitFor([&] {
        reading = look(main, "read-out");
        return reading.found && reading.statusInk > idle.statusInk + 40;
    })) << idle.statusInk << " -> " << reading.statusInk << "\n" << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}
