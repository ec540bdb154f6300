// The "Adjust Curves" dialog driven as a user drives it: the red curve
// chosen, a point dragged up in the curve display, then "E&xecute" or OK;
// the settings it stores reproduce the result in a silent run.
#include <kpx/buffers.h>
#include <kpx/types.h>
#include <pixutil/curves.h>
#include <win/modal_answers.h>
#include <windows.h>

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace curves_dialog {

constexpr int kChannelBox = 1120, kCurveDisplay = 1121, kExecute = 2002;
constexpr int kWidth = 32, kHeight = 8;
constexpr unsigned kNoMask = 0xFFFF;

// The client point of a curve point in the display (its frame less a pixel
// on every side).
LPARAM displayPoint(HWND dialog, int x, int y) {
    RECT r{};
    // The window's rectangle comes in screen coordinates, but the mouse messages are sent to the
    // dialog itself and need its client coordinates. The call below converts both corners at once.
    GetWindowRect(GetDlgItem(dialog, kCurveDisplay), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, -1, -1);
    const int px = int(std::lround(x * double(r.right - r.left) / 255 + r.left));
    // Heights count up from the bottom edge, so y = 0 gives r.bottom and y = 255 gives r.top.
    const int py = int(std::lround(r.bottom - y * double(r.bottom - r.top) / 255));
    return MAKELPARAM(px, py);
}

// Handed to the dialog handler by address, so it must outlive the call that opens the dialog.
struct Drag {
    int button;      // pressed at the end
    int channel;     // the curve chosen first
    POINT from, to;  // curve units
};

// Runs while the dialog is open; the returned button id ends it as if the user had pressed that
// button.
int dragInDialog(HWND dialog, void* context) {
    const auto* drag = static_cast<const Drag*>(context);
    SendDlgItemMessage(dialog, kChannelBox, CB_SETCURSEL, WPARAM(drag->channel), 0);
    // Setting a combo box's selection by message sends no CBN_SELCHANGE, so without this line the
    // dialog would not learn that another curve was chosen.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kChannelBox, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, kChannelBox)));
    SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, displayPoint(dialog, drag->from.x, drag->from.y));
    SendMessage(dialog, WM_MOUSEMOVE, MK_LBUTTON, displayPoint(dialog, drag->to.x, drag->to.y));
    SendMessage(dialog, WM_LBUTTONUP, 0, displayPoint(dialog, drag->to.x, drag->to.y));
    return drag->button;
}

class CurvesDialog : public pixtest::Buffers {
protected:
    void SetUp() override {
        source = pixtest::makeImage(kWidth, kHeight, 3, KPX_TYPE_RGB, [](int x, int y) {
            // Over 32 by 8 pixels x * 8 + y takes each value from 0 to 255 exactly once, so
            // comparing whole images checks the curves at every level.
            const DWORD level = DWORD(x * 8 + y);
            return level << 16 | level << 8 | level;
        });
    }
    void TearDown() override {
        // Done here as well as in the test, since a failed assertion can leave a test early with
        // the handler still pointing at its local Drag.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::Buffers::TearDown();
    }
    WORD source = KPX_NO_BUFFER;
};

TEST_F(CurvesDialog, ExecuteAppliesTheDraggedRedCurveAndDefaultRepeatsIt) {
    Drag drag{kExecute, 1, {128, 128}, {128, 200}};
    winSetModalDialogHandler(&dragInDialog, &drag);
    const WORD destination = imgAlloc(kWidth, kHeight, 3);
    char name[MAX_PATH] = "";
    BOOL executed = FALSE;
    ASSERT_EQ(bmpxAdjustCurves(source, destination, name, TRUE, kNoMask, FALSE, &executed), 1);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_TRUE(executed);
    EXPECT_STREQ(name, "default");

    // Red rose in the middle, green and blue stayed.
    const DWORD middle = bmpReadPixel(destination, 16, 0, 1);
    // Pixel (16, 0) has level 16 * 8 = 128, just where the point was dragged up to 200. Red must
    // have gained more than 40.
    EXPECT_GT(int(middle >> 16 & 0xFF), 128 + 40) << std::hex << middle;
    // 128 * 257 is 0x8080, so one comparison checks that green and blue are both still 128.
    EXPECT_EQ(middle & 0xFFFF, 128u * 257) << std::hex << middle;
    EXPECT_EQ(bmpReadPixel(destination, 0, 0, 1), 0u) << "the end points stay";

    const WORD again = imgAlloc(kWidth, kHeight, 3);
    // A writable buffer, because the function takes the name for output too: the first call filled
    // an empty one with "default".
    char defaultName[MAX_PATH] = "default";
    ASSERT_EQ(bmpxAdjustCurves(source, again, defaultName, FALSE, kNoMask, FALSE, nullptr), 1);
    // The silent run gets nothing but the name, so equal bytes mean that the stored settings hold
    // the whole dragged curve.
    EXPECT_EQ(pixtest::bytesOf(again), pixtest::bytesOf(destination));
}

TEST_F(CurvesDialog, OkStoresTheCurvesWithoutChangingTheImage) {
    const std::string before = pixtest::bytesOf(source);
    Drag drag{IDOK, 3, {64, 64}, {64, 20}};
    winSetModalDialogHandler(&dragInDialog, &drag);
    char name[MAX_PATH] = "";
    // Starts as TRUE so that the check for FALSE proves the call wrote it.
    BOOL executed = TRUE;
    ASSERT_EQ(bmpxAdjustCurves(source, source, name, TRUE, kNoMask, FALSE, &executed), 1);
    EXPECT_FALSE(executed);
    EXPECT_STREQ(name, "default");
    EXPECT_EQ(pixtest::bytesOf(source), before);

    // The image was left alone, so a silent run is needed to see what OK stored.
    const WORD stored = imgAlloc(kWidth, kHeight, 3);
    char defaultName[MAX_PATH] = "default";
    ASSERT_EQ(bmpxAdjustCurves(source, stored, defaultName, FALSE, kNoMask, FALSE, nullptr), 1);
    // Pixel (8, 0) has level 64, the x of the dragged point. Blue should drop towards 20 and must
    // end below 44, while red and green together still read 0x4040.
    const DWORD quarter = bmpReadPixel(stored, 8, 0, 1);
    EXPECT_LT(int(quarter & 0xFF), 64 - 20) << "blue fell at a quarter, " << std::hex << quarter;
    EXPECT_EQ(quarter >> 8, 64u * 257) << std::hex << quarter;
}

// The curve really is dragged before the dialog is cancelled, so there is a change to throw away.
// The name starts as "mine" because an empty or default one could hide an unwanted write.
TEST_F(CurvesDialog, CancelLeavesImageAndNameAlone) {
    const std::string before = pixtest::bytesOf(source);
    Drag drag{IDCANCEL, 0, {128, 128}, {128, 250}};
    winSetModalDialogHandler(&dragInDialog, &drag);
    char name[MAX_PATH] = "mine";
    EXPECT_EQ(bmpxAdjustCurves(source, source, name, TRUE, kNoMask, FALSE, nullptr), IDCANCEL);
    EXPECT_STREQ(name, "mine");
    EXPECT_EQ(pixtest::bytesOf(source), before);
}

}  // namespace curves_dialog
