// The grey-value threshold sheet run modally and driven inside its modal
// loop: phases added and typed, the preview in the display table, OK and
// Cancel.
#include "imgproc_fixture.h"

#include <imgproc/auto_thresholds.h>
#include <kpx/display.h>
#include <win/modal_answers.h>
#include <zylutil/profile_struct.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;
using imgproctest::shownControl;


// Acts as a click on a control of the open sheet. The message goes to the control's direct parent,
// which need not be the sheet itself, and SendMessage returns only after the handler has run. A
// failed ASSERT leaves just this helper, so the caller carries on with its next step.
void command(HWND sheet, int id, int code = BN_CLICKED)
{
    HWND c = shownControl(sheet, id);
    ASSERT_NE(c, nullptr) << "control " << id;
    SendMessage(GetParent(c), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(c));
}

// Replaces the text of an edit field and then sends the change notification itself, so the sheet
// takes over the value before the next step.
void type(HWND sheet, int id, const char* text)
{
    HWND c = shownControl(sheet, id);
    ASSERT_NE(c, nullptr) << "control " << id;
    SetWindowText(c, text);
    SendMessage(GetParent(c), WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(c));
}

// Carries data between a test and its handler through the untyped context pointer. The test sets
// answer and picture beforehand; the handler fills in the rest. It must stay alive until the
// handler is unregistered.
struct SheetRun {
    int answer = IDOK;
    // 256 grey values with three bytes each, red, green and blue.
    std::vector<BYTE> table = std::vector<BYTE>(768);
    std::string picture;
    std::string phaseText;
    bool sawSheet = false;
};

// Adds a phase after the first, types its bounds, shows all phases.
int addPhaseAndAnswer(HWND sheet, void* context)
{
    auto* run = static_cast<SheetRun*>(context);
    run->sawSheet = true;
    // The phase has to be added before typing, since the bounds are meant for the new phase and
    // not for the existing first one.
    command(sheet, 1304);
    type(sheet, 1301, "150");
    type(sheet, 1302, "220");
    command(sheet, 1412);
    char text[64] = "";
    GetWindowText(shownControl(sheet, 1303), text, sizeof text);
    run->phaseText = text;
    // Read while the sheet is still open, because the preview is what the test wants to see.
    dspGetDisplayLUT(0, 256, run->table.data());
    if (!run->picture.empty())
        winRenderWindowToImage(sheet, run->picture.c_str());
    // Decides how the sheet ends: IDOK makes thrDefine return 1, IDCANCEL makes it return 2.
    return run->answer;
}

// A 64 × 32 image: 30 on the left half, 200 on the right.
WORD twoLevelImage()
{
    std::vector<uint32_t> values(64 * 32);
    // i % 64 is the column, so columns 0 to 31 get 30 and the others 200. The two greys fall into
    // the first phase, 0..50, and the typed one, 150..220.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i % 64 < 32 ? 30 : 200;
    return imgproctest::greyImage(64, 32, 1, values);
}

TEST(ThresholdSheet, OkHandsBackAndSavesTheEditedObject)
{
    ScopedImage image(twoLevelImage());
    ScopedThreshold h(thrCreate(0.0, 50.0));
    SheetRun run;
    const char* keep = std::getenv("ORVANTIX_KEEP_TEST_FILES");
    if (keep != nullptr)
        run.picture = (std::filesystem::current_path() / "threshold_sheet.png").string();
    winSetModalDialogHandler(addPhaseAndAnswer, &run);
    EXPECT_EQ(thrDefine(&h.h, "twolevel", image, nullptr, nullptr), 1);
    // The registered context points to a local variable, so it is withdrawn before the test ends
    // and before another dialog could run with it.
    winSetModalDialogHandler(nullptr, nullptr);
    ASSERT_TRUE(run.sawSheet);
    // The sheet counts phases from one; this is index 1 of the object.
    EXPECT_EQ(run.phaseText, "Phase 2");

    UINT phases = 0;
    ASSERT_TRUE(thrGetCount(h, &phases));
    ASSERT_EQ(phases, 2u);
    double low = 0, high = 0;
    COLORREF first = 0, second = 0;
    thrGetPhase(h, 0, &low, &high, &first, nullptr, 0);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 50.0);
    thrGetPhase(h, 1, &low, &high, &second, nullptr, 0);
    EXPECT_EQ(low, 150.0);
    EXPECT_EQ(high, 220.0);
    EXPECT_NE(first, second) << "the new phase takes the next palette colour";

    // The preview painted both phases into the display table, greys between.
    EXPECT_EQ(run.table[30 * 3 + 0], GetRValue(first));
    EXPECT_EQ(run.table[30 * 3 + 2], GetBValue(first));
    // An entry starts at grey value times three, so grey 200 has red at 600 and green at 601.
    EXPECT_EQ(run.table[200 * 3 + 0], GetRValue(second));
    EXPECT_EQ(run.table[200 * 3 + 1], GetGValue(second));
    // Grey 100 lies between the phases, above 50 and below 150, and keeps its own grey.
    EXPECT_EQ(run.table[100 * 3 + 0], 100);
    EXPECT_EQ(run.table[100 * 3 + 1], 100);

    // The set was saved and the sheet's settings stored.
    ScopedThreshold saved(thrLoad("twolevel", 1, nullptr));
    ASSERT_NE(saved.h, nullptr);
    ASSERT_TRUE(thrGetCount(saved, &phases));
    EXPECT_EQ(phases, 2u);
    BYTE settings[14] = {};
    EXPECT_TRUE(appGetProfileStruct("Dialog-Settings", "Mult-Threshold", settings, sizeof settings, 3, nullptr));
    EXPECT_EQ(settings[11], 2) << "display mode: all phases";
}

TEST(ThresholdSheet, CancelLeavesObjectFileAndProfileAlone)
{
    ScopedImage image(twoLevelImage());
    ScopedThreshold h(thrCreate(10.0, 50.0));
    HTHRESHOLD before = h.h;
    SheetRun run;
    // The handler makes the same edits as in the OK test; only the answer differs, so whatever
    // remains afterwards would be a leak from the cancelled sheet.
    run.answer = IDCANCEL;
    winSetModalDialogHandler(addPhaseAndAnswer, &run);
    EXPECT_EQ(thrDefine(&h.h, "untouched", image, nullptr, nullptr), 2);
    winSetModalDialogHandler(nullptr, nullptr);
    // Neither the handle nor the phase count may change, although a second phase was added in the
    // sheet.
    EXPECT_EQ(h.h, before);
    UINT phases = 0;
    thrGetCount(h, &phases);
    EXPECT_EQ(phases, 1u);
    ScopedThreshold saved(thrLoad("untouched", 1, nullptr));
    EXPECT_EQ(saved.h, nullptr);
    BYTE settings[14] = {};
    // The OK test stores this same entry, so the check holds only if each test starts with a
    // profile that lacks it.
    EXPECT_FALSE(appGetProfileStruct("Dialog-Settings", "Mult-Threshold", settings, sizeof settings, 3, nullptr));
}

// The automatic page alone: OK saves the automatic parameter set.
int answerAutomatic(HWND sheet, void* context)
{
    auto* run = static_cast<SheetRun*>(context);
    run->sawSheet = true;
    command(sheet, 711);  // dark background
    type(sheet, 713, "1");
    dspGetDisplayLUT(0, 256, run->table.data());
    if (std::getenv("ORVANTIX_KEEP_TEST_FILES") != nullptr)
        winRenderWindowToImage(sheet, "automatic_sheet.png");
    return run->answer;
}

TEST(ThresholdSheet, AutomaticPageSavesItsParameters)
{
    std::vector<uint32_t> values(64 * 32);
    // Two grey groups, 40..46 and 180..186, so each half has a small spread instead of a single
    // value.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (i % 64 < 32 ? 40 : 180) + i % 7;
    ScopedImage image(imgproctest::greyImage(64, 32, 1, values));
    SheetRun run;
    winSetModalDialogHandler(answerAutomatic, &run);
    EXPECT_EQ(athrDefine("auto1", image, nullptr), 1);
    winSetModalDialogHandler(nullptr, nullptr);
    ASSERT_TRUE(run.sawSheet);
    ATHR_PARAM* params = athrLoad("auto1", 1);
    ASSERT_NE(params, nullptr);
    // Both values come from the handler: the dark background button and the 1 typed into the
    // field.
    EXPECT_EQ(params->background, 1u);
    EXPECT_EQ(params->phases, 1u);
    // The loaded parameter set belongs to the caller, who has to release it.
    athrDestroy(&params);
}

}  // namespace
