// The colour threshold sheet driven inside its modal loop: the preview is
// painted into a copy the view shows, the user's image stays as it was.
#include "imgproc_fixture.h"

#include <imgproc/colour.h>
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <win/modal_answers.h>

#include <cstdlib>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;
using imgproctest::shownControl;


// Carries data both ways between a test and answerColourSheet. The test sets answer and image
// before cthrDefine; the handler fills the rest while the sheet is open, because the view goes
// back to the user's image once it closes. The test checks the values after the call returns.
struct ColourRun {
    int answer = IDOK;
    WORD image = 0xFFFF;
    WORD shown = 0xFFFF;
    DWORD previewInside = 0, previewOutside = 0, imageInside = 0;
};

// A 64 × 32 RGB image: red on the left half, blue on the right.
WORD redBlueImage()
{
    WORD b = imgAlloc(64, 32, 3);
    // One row serves all 32 lines. Its bytes run blue, green, red, while bmpReadPixel in the
    // handler gives one packed value.
    std::vector<BYTE> row(64 * 3);
    for (int x = 0; x < 64; ++x) {
        row[size_t(x) * 3 + 0] = x < 32 ? 0 : 255;    // blue
        row[size_t(x) * 3 + 1] = 0;                   // green
        row[size_t(x) * 3 + 2] = x < 32 ? 255 : 0;    // red
    }
    for (int y = 0; y < 32; ++y)
        bmpWriteRow(b, 0, y, 64, row.data(), 0);
    return b;
}

// Plays the user inside the modal loop: edits a bound, presses a button, samples the pixels, and
// returns the button that ends the sheet.
int answerColourSheet(HWND sheet, void* context)
{
    auto* run = static_cast<ColourRun*>(context);
    HWND low = shownControl(sheet, 1620);
    if (low != nullptr) {
        SetWindowText(low, "100");
        // SendMessage returns only when the parent has handled the message, so the new bound has
        // been dealt with before the pixels are read below.
        SendMessage(GetParent(low), WM_COMMAND, MAKEWPARAM(1620, EN_CHANGE), reinterpret_cast<LPARAM>(low));
    }
    HWND all = shownControl(sheet, 1412);
    if (all != nullptr)
        SendMessage(GetParent(all), WM_COMMAND, MAKEWPARAM(1412, BN_CLICKED), reinterpret_cast<LPARAM>(all));
    run->shown = viewGetImage(0);
    // With the red half at x below 32, x = 5 samples red and x = 40 samples blue.
    run->previewInside = bmpReadPixel(run->shown, 5, 5, 1);
    run->previewOutside = bmpReadPixel(run->shown, 40, 5, 1);
    run->imageInside = bmpReadPixel(run->image, 5, 5, 1);
    if (std::getenv("ORVANTIX_KEEP_TEST_FILES") != nullptr)
        winRenderWindowToImage(sheet, "colour_sheet.png");
    return run->answer;
}

// Pure red (255, 0, 0) lies inside this box and pure blue fails on red, 0 < 200. Lowering the red
// bound to 100 leaves both results as they are. The caller owns the handle.
HTHRESHOLD redPhase()
{
    HTHRESHOLD h = cthrCreate(1, 3);
    const double low[3] = {200, 0, 0}, high[3] = {255, 50, 50};
    cthrSetPhase(h, 0, low, high, 3, 0x00FF00, "red");
    cthrSetAttrib(h, 3, nullptr);
    return h;
}

TEST(ColourSheet, PreviewInACopyAndOkHandsBack)
{
    ScopedImage image(redBlueImage());
    const DWORD before = bmpReadPixel(image, 5, 5, 1);
    ScopedThreshold h(redPhase());
    ColourRun run;
    run.image = image;
    winSetModalDialogHandler(answerColourSheet, &run);
    EXPECT_EQ(cthrDefine(&h.h, "colours", image, nullptr, nullptr), 1);
    // The handler holds a pointer to the local run, so it is removed before run goes out of scope.
    winSetModalDialogHandler(nullptr, nullptr);

    EXPECT_NE(run.shown, WORD(image)) << "the view shows a copy while the sheet is open";
    EXPECT_NE(run.previewInside, before) << "the red half is painted in the phase's colour";
    EXPECT_EQ(run.previewOutside, bmpReadPixel(image, 40, 5, 1)) << "the blue half is in no phase";
    EXPECT_EQ(run.imageInside, before) << "the user's image is never painted";
    EXPECT_EQ(bmpReadPixel(image, 5, 5, 1), before);
    EXPECT_EQ(viewGetImage(0), WORD(image)) << "the view shows the image again";

    double low[3] = {}, high[3] = {};
    ASSERT_TRUE(cthrGetPhase(h, 0, low, high, 3, nullptr, nullptr, 0));
    EXPECT_EQ(low[0], 100.0);
    // The name given to cthrDefine is the key for loading, so OK must update both the caller's
    // object and the stored one.
    ScopedThreshold saved(cthrLoad("colours", 3, 1, nullptr));
    ASSERT_NE(saved.h, nullptr);
    ASSERT_TRUE(cthrGetPhase(saved, 0, low, high, 3, nullptr, nullptr, 0));
    EXPECT_EQ(low[0], 100.0);
}

TEST(ColourSheet, CancelAndOneChannelObjects)
{
    ScopedImage image(redBlueImage());
    ScopedThreshold h(redPhase());
    ColourRun run;
    run.image = image;
    run.answer = IDCANCEL;
    winSetModalDialogHandler(answerColourSheet, &run);
    // The handler still types 100, but Cancel must drop it: the object keeps 200 and nothing is
    // stored under the name.
    EXPECT_EQ(cthrDefine(&h.h, "cancelled", image, nullptr, nullptr), 2);
    winSetModalDialogHandler(nullptr, nullptr);
    double low[3] = {}, high[3] = {};
    ASSERT_TRUE(cthrGetPhase(h, 0, low, high, 3, nullptr, nullptr, 0));
    EXPECT_EQ(low[0], 200.0);
    ScopedThreshold saved(cthrLoad("cancelled", 3, 1, nullptr));
    EXPECT_EQ(saved.h, nullptr);

    // A one-channel object is refused with 0, distinct from 1 for OK and 2 for Cancel.
    ScopedThreshold grey(thrCreate(0, 10));
    EXPECT_EQ(cthrDefine(&grey.h, nullptr, image, nullptr, nullptr), 0);
}

}  // namespace
