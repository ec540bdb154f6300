// Picking colour ranges on the colour threshold page: rectangles drawn on
// the image's view (mouse messages posted to it before a pick button is
// pressed inside the sheet's modal loop) replace, widen or cut the phase's
// ranges, and the preview shows the result.
#include "imgproc_fixture.h"

#include <imgproc/colour.h>
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <orvtest/engine_view.h>
#include <win/modal_answers.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;
using imgproctest::shownControl;

// A 64 × 32 RGB image: red on the left half, blue on the right, and dark
// red (220, 0, 0) in the left half's bottom rows.
WORD pickImage()
{
    WORD b = imgAlloc(64, 32, 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            bmpWritePixel(b, x, y, x >= 32 ? 0x0000FFu : y >= 24 ? 0xDC0000u : 0xFF0000u, 1);
    return b;
}

// One mouse action on the view, in view pixels (zoom 1, no scroll).
struct Action {
    enum Kind { Rectangle, Stop, TakeBack } kind;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PickRun {
    int button = 1630;
    std::vector<Action> actions;
    WORD image = 0xFFFF;
    HWND view = nullptr;
    std::string fields;  // the page's six bounds after the run
    DWORD previewRed = 0, previewBlue = 0;
    int pickPlaneFigures = -1;
    UINT beeps = 0;
};

void post(HWND view, UINT message, int x, int y, WPARAM keys)
{
    PostMessage(view, message, keys, MAKELPARAM(x, y));
}

int pickInSheet(HWND sheet, void* context)
{
    auto* run = static_cast<PickRun*>(context);
    for (const Action& a : run->actions) {
        switch (a.kind) {
        case Action::Rectangle:
            post(run->view, WM_LBUTTONDOWN, a.x0, a.y0, MK_LBUTTON);
            post(run->view, WM_MOUSEMOVE, a.x1, a.y1, MK_LBUTTON);
            post(run->view, WM_LBUTTONUP, a.x1, a.y1, 0);
            post(run->view, WM_RBUTTONDOWN, a.x1, a.y1, 0);
            break;
        case Action::Stop:
            post(run->view, WM_MBUTTONDOWN, 1, 1, 0);
            break;
        case Action::TakeBack:
            post(run->view, WM_MBUTTONDOWN, 1, 1, MK_CONTROL);
            break;
        }
    }
    const UINT beeps = winBeepCount();
    HWND button = shownControl(sheet, run->button);
    EXPECT_TRUE(button != nullptr && IsWindowEnabled(button));
    if (button != nullptr)
        SendMessage(GetParent(button), WM_COMMAND, MAKEWPARAM(run->button, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    run->beeps = winBeepCount() - beeps;
    for (int id = 1620; id < 1626; ++id) {
        char text[32] = "";
        GetWindowText(shownControl(sheet, id), text, sizeof text);
        run->fields += std::string(id > 1620 ? " " : "") + text;
    }
    const WORD shown = viewGetImage(0);
    run->previewRed = bmpReadPixel(shown, 5, 5, 1);
    run->previewBlue = bmpReadPixel(shown, 40, 5, 1);
    HOVRDC dc = ovrGetDC(shown, 15, 0);
    run->pickPlaneFigures = ovrGetRecordPos(dc);
    ovrReleaseDC(dc);
    if (std::getenv("ORVANTIX_KEEP_TEST_FILES") != nullptr)
        winRenderWindowToImage(sheet, "colour_pick.png");
    return IDOK;
}

class ColourPick : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = pickImage();
        view = orvtest::showInEngineView(image);
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        viewSetImage(1, 0xFFFF);
        imgFree(image);
    }

    // Runs the sheet on a phase with these bounds; the phase after OK.
    void pick(PickRun& run, const double low[3], const double high[3], double outLow[3], double outHigh[3])
    {
        ScopedThreshold h(cthrCreate(1, 3));
        cthrSetPhase(h, 0, low, high, 3, 0x00FF00, "picked");
        cthrSetAttrib(h, 3, nullptr);
        run.image = image;
        run.view = view;
        winSetModalDialogHandler(pickInSheet, &run);
        EXPECT_EQ(cthrDefine(&h.h, nullptr, image, nullptr, nullptr), 1);
        winSetModalDialogHandler(nullptr, nullptr);
        ASSERT_TRUE(cthrGetPhase(h, 0, outLow, outHigh, 3, nullptr, nullptr, 0));
    }

    WORD image = 0xFFFF;
    HWND view = nullptr;
};

TEST_F(ColourPick, ARectangleOfRedReplacesTheRangesAndThePreviewFollows)
{
    const DWORD before = bmpReadPixel(image, 5, 5, 1);
    PickRun run;
    run.actions = {{Action::Rectangle, 4, 4, 9, 8}, {Action::Stop}};
    const double low[3] = {0, 0, 200}, high[3] = {50, 50, 255};  // blue
    double l[3], h[3];
    pick(run, low, high, l, h);
    EXPECT_EQ(run.fields, "255 255 0 0 0 0");
    EXPECT_EQ(l[0], 255.0);
    EXPECT_EQ(h[0], 255.0);
    EXPECT_EQ(h[1], 0.0);
    EXPECT_EQ(h[2], 0.0);
    EXPECT_EQ(run.previewRed, 0x00FF00u) << "the red half shows the phase's colour";
    EXPECT_EQ(run.previewBlue, 0x0000FFu) << "the blue half is in no phase now";
    EXPECT_EQ(run.pickPlaneFigures, 0) << "the rectangles' plane is erased";
    EXPECT_EQ(bmpReadPixel(image, 5, 5, 1), before) << "the user's image is never painted";
}

TEST_F(ColourPick, TakeBackReturnsToTheStartAndAnEmptyListBeeps)
{
    PickRun run;
    run.actions = {{Action::TakeBack},                   // nothing to take back: a beep
                   {Action::Rectangle, 40, 4, 44, 8},    // blue
                   {Action::TakeBack},                   // taken back
                   {Action::Rectangle, 4, 26, 8, 30},    // dark red
                   {Action::Stop}};
    const double low[3] = {0, 0, 200}, high[3] = {50, 50, 255};
    double l[3], h[3];
    pick(run, low, high, l, h);
    EXPECT_EQ(run.beeps, 1u);
    EXPECT_EQ(run.fields, "220 220 0 0 0 0");
}

TEST_F(ColourPick, WideningInsideAndCuttingOutsideChangeNothing)
{
    struct Case {
        int button;
        Action rectangle;
        const char* fields;
    };
    const Case cases[] = {
        {1631, {Action::Rectangle, 4, 4, 9, 8}, "200 255 0 50 0 50"},      // red lies inside
        {1632, {Action::Rectangle, 40, 4, 44, 8}, "200 255 0 50 0 50"},    // blue's red lies outside
        {1631, {Action::Rectangle, 40, 4, 44, 8}, "0 255 0 50 0 255"},     // widened to blue
        {1632, {Action::Rectangle, 4, 26, 8, 30}, "200 255 1 50 0 50"},    // dark red: green costs least
    };
    for (const Case& c : cases) {
        PickRun run;
        run.button = c.button;
        run.actions = {c.rectangle, {Action::Stop}};
        const double low[3] = {200, 0, 0}, high[3] = {255, 50, 50};
        double l[3], h[3];
        pick(run, low, high, l, h);
        EXPECT_EQ(run.fields, c.fields) << c.button;
    }
}

}  // namespace
