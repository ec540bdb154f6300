// Spectrum labels and overlays on the desktop, by keyboard: a spectrum
// opened from the command line, Spectrum > Labels > Add Label... with a
// text typed and OK; Spectrum > Labels > Edit Labels..., greyed without
// labels, then opens on the new one. Spectrum > Arithmetic > Negate makes
// a second spectrum; Spectrum > Overlays... adds the first to it with Alt+A
// and OK; opened again, its position list shows the longer entry
// "[green: 1] Copper L" (more dark text than "[green]"); the mouse over
// the spectrum tool bar's overlay box then shows its tool tip.
// A label placed with the mouse: Add Label..., "Place with Mouse" (Alt+P),
// a click where the text is to go; the text is drawn there (Pillow counts
// its ink). Energy Positions...: three clicks on the factor field's upper
// spin arrow step 2 to 20, a field with more ink.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../emsa_spectrum.h"
#include "desktop_session.h"

namespace {

// Looks at a screenshot (argv[1]) in the rectangle argv[3..6]:
// "curve": the pure red curve's extent, "left top right bottom";
// "white": the white boxes at least argv[7] pixels wide (white rows that
// start at the same column, a text inside them allowed), one "left top
// right bottom" per line, top to bottom; "tip": the pixels of the tool tips' light yellow.
const char* kScreenLook = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
px = im.load()
mode = sys.argv[2]
x, y, w, h = map(int, sys.argv[3:7])
xs = range(max(x, 0), min(x + w, im.width)); ys = range(max(y, 0), min(y + h, im.height))
if mode == 'curve':
    red = [(i, j) for j in ys for i in xs if px[i, j] == (255, 0, 0)]
    if not red: print(0, 0, 0, 0)
    else: print(min(p[0] for p in red), min(p[1] for p in red), max(p[0] for p in red), max(p[1] for p in red))
elif mode == 'white':
    least = int(sys.argv[7]); boxes = []
    for j in ys:
        i = xs.start
        while i < xs.stop:
            if px[i, j] != (255, 255, 255): i += 1; continue
            k = i
            while k < xs.stop and px[k, j] == (255, 255, 255): k += 1
            if k - i >= least or any(b[0] == i and b[3] == j - 1 for b in boxes):
                open_ = [b for b in boxes if b[0] == i and b[3] == j - 1]
                if open_: open_[0][2] = max(open_[0][2], k - 1); open_[0][3] = j
                elif k - i >= least: boxes.append([i, j, k - 1, j])
            i = k
    for b in boxes:
        if b[3] - b[1] >= 6: print(*b)
elif mode == 'tip':
    print(sum(1 for j in ys for i in xs if px[i, j] == (255, 255, 225)))
)";

std::string lookInScreen(const std::string& mode, const std::string& shot, const desktop::Geometry& area,
                   const std::string& extra = "") {
    std::vector<std::string> args{"-c", kScreenLook, desktop::screenshot(shot).string(), mode, std::to_string(area.x),
                                  std::to_string(area.y), std::to_string(area.width), std::to_string(area.height)};
    if (!extra.empty()) args.push_back(extra);
    return orvtest::runTool(orvtest::kPython, args).out;
}

struct ScreenBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<ScreenBox> screenBoxes(const std::string& text) {
    std::vector<ScreenBox> boxes;
    std::istringstream in(text);
    for (ScreenBox b; in >> b.left >> b.top >> b.right >> b.bottom;) boxes.push_back(b);
    return boxes;
}

// The curve of the spectrum window in the main window, right of the image
// manager's panel and its little graphs; spans the plot's width.
ScreenBox spectrumCurve(const std::string& main, const std::string& shot) {
    desktop::Geometry right = desktop::windowGeometry(main);
    right.x += right.width / 4;
    right.width -= right.width / 4;
    const auto found = screenBoxes(lookInScreen("curve", shot, right));
    return found.empty() ? ScreenBox{} : found[0];
}

class SpectrumLabelsOnDesktop : public desktop::DesktopTest {
protected:
    // The dark pixels of the overlay dialog's position list (its left third).
    static int positionListInk(const std::string& dialog, const std::string& name) {
        desktop::Geometry g = desktop::windowGeometry(dialog);
        g.width /= 3;
        return desktop::settledDarkPixels(dialog, name) >= 0 ? desktop::darkPixels(desktop::screenshot(name), g) : -1;
    }
};

}  // namespace

TEST_F(SpectrumLabelsOnDesktop, LabelTypedAndOverlayAddedByKeyboard) {
    hosttest::writeCopperSpectrum(dir / "copper.msa");
    const std::string main = desktop::startWorkbench(app, dir, {"copper.msa"});
    ASSERT_FALSE(main.empty());

    // Edit Labels is greyed while the spectrum has none: nothing opens.
    desktop::keys({"alt+s", "b", "e"});
    desktop::keys({"Escape", "Escape"});
    EXPECT_TRUE(desktop::visibleWindows("^Labels$").empty());

    const std::string add = desktop::keysFor({"alt+s", "b", "a"}, "^New Label$");
    ASSERT_FALSE(add.empty()) << app->errors();
    desktop::typeText("Cu L3 edge");
    desktop::screenshot("new_label_typed");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^New Label$")) << app->errors();

    const std::string edit = desktop::keysFor({"alt+s", "b", "e"}, "^Labels$");
    ASSERT_FALSE(edit.empty()) << "the label is there to edit\n" << app->errors();
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::gone("^Labels$"));

    desktop::keys({"alt+s", "a", "e"});  // the negated copy becomes the active spectrum
    const std::string before = desktop::keysFor({"alt+s", "y"}, "^Overlays$");
    ASSERT_FALSE(before.empty()) << app->errors();
    const int emptyInk = positionListInk(before, "overlays_empty");
    desktop::keys({"alt+a"});
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Overlays$")) << app->errors();
    const std::string after = desktop::keysFor({"alt+s", "y"}, "^Overlays$");
    ASSERT_FALSE(after.empty()) << app->errors();
    EXPECT_GT(positionListInk(after, "overlays_added"), emptyInk) << "the first position names the overlay";
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::gone("^Overlays$"));

    // The overlay box, now enabled with a white field, stands in the
    // spectrum window's tool bar (above the curve); the mouse resting on it
    // shows its tip.
    const ScreenBox curve = spectrumCurve(main, "curve_for_box");
    ASSERT_GT(curve.right, curve.left);
    const desktop::Geometry frame = desktop::windowGeometry(main);
    // From the curve's left to the main window's right: the box stands at the
    // tool bar's right end, which the curve need not reach.
    const desktop::Geometry barBand{curve.left, frame.y, frame.x + frame.width - curve.left, curve.top - frame.y};
    ScreenBox box;
    for (const ScreenBox& field : screenBoxes(lookInScreen("white", "tool_bar", barBand, "100")))
        if (box.right == 0 && field.right - field.left < 200) box = field;  // the topmost, not the graph's white
    ASSERT_GT(box.right, box.left) << "the overlay box's field";
    const desktop::Geometry below{box.left, box.top, 320, 90};
    EXPECT_EQ(lookInScreen("tip", "no_tip", below), "0\n");
    const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    desktop::xdotool({"mousemove", "--sync", std::to_string(x - 6), std::to_string(y)});
    desktop::xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    EXPECT_TRUE(desktop::waitFor([&] { return std::atoi(lookInScreen("tip", "tip", below).c_str()) > 200; }))
        << app->errors();
    // The changed spectra would be asked about on quitting; the test ends the workbench.
}

TEST_F(SpectrumLabelsOnDesktop, LabelPlacedWithTheMouseAndFactorStepped) {
    hosttest::writeCopperSpectrum(dir / "copper.msa");  // a peak at a third of the width
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Spectra]\nIconic=0\n");
    const std::string main = desktop::startWorkbench(app, dir, {"copper.msa"});
    ASSERT_FALSE(main.empty()) << app->errors();
    ScreenBox plot;
    ASSERT_TRUE(desktop::waitFor([&] {
        plot = spectrumCurve(main, "plot");
        return plot.right > plot.left;
    })) << app->errors();
    // Where the text goes: right of the peak, high up, where the curve is low.
    const int width = plot.right - plot.left, height = plot.bottom - plot.top;
    const int dropX = plot.left + width * 65 / 100, dropY = plot.top + height * 12 / 100;
    const desktop::Geometry there{dropX, dropY, 70, 16};
    const int inkBefore = desktop::darkPixels(desktop::screenshot("before_label"), there);

    desktop::focus(main);
    const std::string add = desktop::keysFor({"alt+s", "b", "a"}, "^New Label$");
    ASSERT_FALSE(add.empty()) << app->errors();
    desktop::typeText("Cu L3 edge");
    // Place with Mouse: the dialog leaves the screen while the text follows the mouse.
    desktop::keys({"alt+p"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::windowGeometry(add).x < -1000; })) << app->errors();
    desktop::xdotool({"mousemove", "--sync", std::to_string(dropX - 40), std::to_string(dropY + 30)});
    desktop::xdotool({"mousemove", "--sync", std::to_string(dropX), std::to_string(dropY), "sleep", "0.2", "click",
                      "1"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::windowGeometry(add).x >= 0; })) << "the dialog is back";
    desktop::screenshot("label_placed_dialog");
    desktop::keys({"alt+t", "Return"});
    ASSERT_TRUE(desktop::gone("^New Label$")) << app->errors();
    int inkAfter = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        return (inkAfter = desktop::darkPixels(desktop::screenshot("label_placed"), there)) > inkBefore + 40;
    })) << inkBefore << " -> " << inkAfter << "\n" << app->errors();

    // Spectrum > Energy Positions...: the factor field is the upper of the
    // two white fields that line up one above the other, its spin arrows
    // on its right.
    desktop::focus(main);
    const std::string energy = desktop::keysFor({"alt+s", "n"}, "^New Energy Position$");
    ASSERT_FALSE(energy.empty()) << app->errors();
    desktop::settledDarkPixels(energy, "energy_settled");
    const auto fields = screenBoxes(lookInScreen("white", "energy", desktop::windowGeometry(energy), "20"));
    // (The buttons in their column line up too, but further right.)
    ScreenBox factor;
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = i + 1; j < fields.size(); ++j)
            if (fields[j].left == fields[i].left && fields[j].right == fields[i].right &&
                (factor.right == 0 || fields[i].left < factor.left))
                factor = fields[i];
    ASSERT_GT(factor.right, factor.left) << "the two fields";
    const desktop::Geometry field{factor.left, factor.top, factor.right - factor.left + 1,
                                  factor.bottom - factor.top + 1};
    const int two = desktop::darkPixels(desktop::screenshot("factor_2"), field);
    for (int i = 0; i < 3; ++i) desktop::clickAt(factor.right + 8, factor.top + 3);
    int twenty = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        return (twenty = desktop::darkPixels(desktop::screenshot("factor_20"), field)) > two * 3 / 2;
    })) << two << " -> " << twenty << ": 2 stepped to 5, 10 and 20\n" << app->errors();
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::gone("^New Energy Position$")) << app->errors();
    // The changed spectrum would be asked about on quitting; the test ends the workbench.
}
