// Image > Alignment > Trace Object on the desktop, like a person: the
// command by keyboard (Alt+I, Up to Alignment, Right, R), the first and the last file of a
// series of disc pictures that Pillow wrote typed into the open dialogs, a
// rectangle dragged around the disc with the mouse and confirmed with the
// right button; the last file then shows with the disc's outline (lime)
// drawn around it.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "desktop_session.h"

namespace {

constexpr char kTraceObjectPictures[] = "host/tests/trace_object_pictures.py";
constexpr int kRadius = 14;

// Where the disc of file n lies in its picture.
std::pair<int, int> discCentre(int n) { return {30 + 5 * n, 30 + 3 * n}; }

class TraceObjectOnDesktop : public desktop::PicturesDesktopTest<kTraceObjectPictures> {
protected:
    // Types a path into the open dialog called `title` and confirms it.
    void pick(const std::string& title, const std::string& file) {
        const std::string dialog = desktop::waitForWindow("^" + title + "$");
        ASSERT_FALSE(dialog.empty()) << app->errors();
        desktop::focus(dialog);
        desktop::keys({"alt+n", "ctrl+a"});
        desktop::typeText((dir / file).string());
        desktop::keys({"Return"});
        ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^" + title + "$").empty(); }))
            << app->errors();
    }

    // Lime pixels (the outline's colour) on the screen within `margin`
    // picture pixels of the rim of file n's disc.
    int limeNearRim(int n, int margin) const {
        const auto [cx, cy] = discCentre(n);
        const auto [left, top] = shown.at(cx - kRadius - margin, cy - kRadius - margin);
        const auto [right, bottom] = shown.at(cx + kRadius + margin, cy + kRadius + margin);
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nimport numpy as np\nfrom PIL import Image\n"
             "x0, y0, x1, y1 = map(int, sys.argv[2:6])\n"
             "a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)[y0:y1 + 1, x0:x1 + 1]\n"
             "print(int(((a[:, :, 0] < 60) & (a[:, :, 1] > 200) & (a[:, :, 2] < 60)).sum()))\n",
             desktop::screenshot("traced").string(), std::to_string(left), std::to_string(top), std::to_string(right),
             std::to_string(bottom)});
        return std::atoi(r.out.c_str());
    }

    desktop::ShownPicture shown;
};

TEST_F(TraceObjectOnDesktop, DiscFollowedThroughTheSeries) {
    const std::string main = desktop::startWorkbench(
        app, dir, {"run1.tif"}, std::map<std::string, std::string>{{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return shown.find(kTraceObjectPictures, main); })) << app->errors();
    EXPECT_EQ(limeNearRim(1, 4), 0) << "an outline before tracing";
    // G opens Geometry, whose mnemonic it is too: Up reaches Alignment, the
    // menu's last item.
    desktop::keys({"alt+i", "Up", "Right", "r"});
    pick("Select First File For Tracing", "run1.tif");
    if (HasFatalFailure()) return;
    pick("Select Last File For Tracing", "run4.tif");
    if (HasFatalFailure()) return;

    // The rectangle around the first disc: dragged, then confirmed.
    const auto [cx, cy] = discCentre(1);
    ASSERT_TRUE(desktop::waitFor([&] { return shown.find(kTraceObjectPictures, main); })) << app->errors();
    const auto [x0, y0] = shown.at(cx - 18, cy - 18);
    const auto [x1, y1] = shown.at(cx + 17, cy + 17);
    desktop::xdotool({"mousemove", std::to_string(x0), std::to_string(y0), "sleep", "0.3", "mousedown", "1", "sleep",
                      "0.3", "mousemove", std::to_string(x1), std::to_string(y1), "sleep", "0.3", "mouseup", "1",
                      "sleep", "0.3"});
    shown.click(cx, cy, "3");

    int lime = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        lime = limeNearRim(4, 4);
        return lime >= 4 * kRadius;
    })) << lime
        << " outline pixels around the last disc\n"
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
