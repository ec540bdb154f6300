// The curve control test dialog driven as its user drives it: a drag in
// the control beeps, Reset puts the curve back and beeps, File opens the
// parameter-file dialog titled "Load/Save Curve".
#include <gtest/gtest.h>
#include <pixutil/curve_control.h>
#include <win/modal_answers.h>
#include <windows.h>

#include <string>

#include "curve_handler.h"
#include "curve_points.h"
#include "library.h"

namespace {

using namespace curvetest;

constexpr int kControl = 1153, kReset = 1372, kFile = 1373;

// Filled by drive while the dialogs are open and checked by the test once they have closed.
struct Seen {
    Points start, dragged, reset;
    UINT beepsForDrag = 0, beepsForReset = 0;
    std::string caption, fileDialog;
};

// The curve itself does the mapping, so the test needs no knowledge of the control's size. The
// control must have a current curve; drive checks that before its first call.
LPARAM at(HWND control, int x, int y)
{
    // The curve's point (x, y) in the control's client area.
    const POINT client = pixutil::CBmpxCurveHandler::Of(control)->Current()->ToClient({x, y});
    return MAKELPARAM(client.x, client.y);
}

// Called for each modal dialog that opens, and its result closes that dialog. The File command
// sent near the end opens a second dialog, so this function is entered again before the outer call
// has finished; the caption tells the two apart.
int drive(HWND dialog, void* context)
{
    auto* seen = static_cast<Seen*>(context);
    char caption[64] = "";
    ::GetWindowText(dialog, caption, sizeof caption);
    if (std::string(caption) != "BmpxCurveControl") {
        seen->fileDialog = caption;
        return IDCANCEL;
    }
    seen->caption = caption;
    HWND control = ::GetDlgItem(dialog, kControl);
    const pixutil::CBmpxCurve* curve = pixutil::CBmpxCurveHandler::Of(control)->Current();
    if (curve == nullptr) return IDCANCEL;
    seen->start = pointsOf(*curve);
    // The beep counter keeps running, so only differences are stored.
    UINT beeps = winBeepCount();
    ::SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, at(control, 100, 100));
    ::SendMessage(control, WM_MOUSEMOVE, MK_LBUTTON, at(control, 100, 200));
    ::SendMessage(control, WM_LBUTTONUP, 0, at(control, 100, 200));
    seen->dragged = pointsOf(*curve);
    seen->beepsForDrag = winBeepCount() - beeps;
    beeps = winBeepCount();
    ::SendMessage(dialog, WM_COMMAND, kReset, 0);
    seen->reset = pointsOf(*curve);
    seen->beepsForReset = winBeepCount() - beeps;
    ::SendMessage(dialog, WM_COMMAND, kFile, 0);
    return IDOK;
}

TEST(CurveTestDialog, DragResetAndFile)
{
    // The window class must exist before the dialog is created, since the dialog holds a control
    // of that class.
    pixutil::registerCurveControlClass(pixutil::moduleInstance());
    Seen seen;
    winSetModalDialogHandler(&drive, &seen);
    EXPECT_EQ(bmpxTestSliderEdit(), IDOK);
    // Taken out again because seen lives only as long as this test.
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(seen.caption, "BmpxCurveControl");
    EXPECT_EQ(seen.start, (Points{{0, 0}, {255, 255}}));
    EXPECT_EQ(seen.dragged, (Points{{0, 0}, {100, 200}, {255, 255}}));
    // A press, a move and a release give a single beep, so the steps before the release are
    // silent.
    EXPECT_EQ(seen.beepsForDrag, 1u) << "the release is told";
    EXPECT_EQ(seen.reset, (Points{{0, 0}, {255, 255}}));
    EXPECT_EQ(seen.beepsForReset, 1u);
    EXPECT_EQ(seen.fileDialog, "Load/Save Curve");
}

}  // namespace
