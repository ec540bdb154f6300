// The "TWAIN" page of the Options sheet and the calibration dialog.
#include "twain_fixture.h"

#include <afx/propsheet.h>
#include <hosa/hooks.h>
#include <hosa/option_events.h>
#include <kpx/buffers.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/macro_recording.h>
#include <zylutil/profile.h>

#include <cstdlib>
#include <string>

namespace twaintest {
namespace {

// The option-sheet hook may already exist. definedHere_ keeps menuInitHook's answer, so that
// TearDown removes the hook only where this fixture set it up.
class Options : public Twain {
protected:
    void SetUp() override
    {
        Twain::SetUp();
        definedHere_ = menuInitHook(MH_OPTIONSHEET, nullptr);
    }
    void TearDown() override
    {
        recEnable(FALSE);
        if (definedHere_)
            menuExitHook(MH_OPTIONSHEET);
        Twain::TearDown();
    }
    BOOL definedHere_ = FALSE;
};

std::string controlText(CWnd* page, int id)
{
    CString text;
    page->GetDlgItemText(id, text);
    return LPCSTR(text);
}

// Drives the page through the hook alone: the open phase adds it to an empty sheet, and the close
// phase takes it away again.
TEST_F(Options, PageLabelsAppliesAndRecords)
{
    AppTwain twain;
    twain.PreInitTwainDLL();
    activate(twain);
    recEnable(TRUE);
    CPropertySheet sheet("Options");
    tagMHOPTIONSHEET record{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_OPEN, 0};
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    ASSERT_EQ(sheet.GetPageCount(), 1);
    ASSERT_TRUE(sheet.Create());
    CPropertyPage* page = sheet.GetPage(0);
    // Each transfer button is labelled by the mechanism it selects.
    EXPECT_EQ(controlText(page, 300), "&Bitmap");
    EXPECT_EQ(controlText(page, 301), "&File");
    EXPECT_EQ(controlText(page, 302), "&Memory");
    EXPECT_EQ(page->IsDlgButtonChecked(300), UINT(BST_CHECKED));
    EXPECT_FALSE(::IsWindowEnabled(page->GetDlgItem(333)->m_hWnd));
    // CheckDlgButton changes a single button and leaves its neighbours alone, so the old choice
    // has to be cleared by hand.
    page->CheckDlgButton(300, BST_UNCHECKED);
    page->CheckDlgButton(302, BST_CHECKED);
    // The emptied field is part of the check: after Apply the image name is expected to read
    // TWAIN, not to be blank.
    page->SetDlgItemText(332, "");
    const std::filesystem::path artefacts = orvtest::binDir() / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    const std::string picture = (artefacts / "twain_options_page.png").string();
    ASSERT_TRUE(winRenderWindowToImage(page->m_hWnd, picture.c_str()));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    ASSERT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    EXPECT_EQ(appGetProfileInt("TWAIN", "XFER", -1, 3), 2);
    EXPECT_EQ(twain.TWGetTransferMode(), TWSX_MEMORY);
    EXPECT_STREQ(twain.m_szImageName, "TWAIN");
    char recorded[400] = "";
    recGetRecordedText(recorded, sizeof recorded);
    // The stored macro values stay as they always were.
    EXPECT_STREQ(recorded, "Option.TWAINTransfer=TWAINBitmapTransfer;\r\n");
    // The window goes first. The same record, still pointing to the sheet, is then sent round with
    // the close phase, so the sheet must outlive both calls.
    sheet.DestroyWindow();
    record.nPhase = OPTIONSHEET_CLOSE;
    menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(sheet.GetPageCount(), 0);
    twain.ExitTwainDLL();
}

struct CalibrationAnswer {
    const char* magnification;
    const char* resolution;
};

// Answers the modal dialog in the user's place. SetDlgItemText only changes the text, so the
// CBN_EDITCHANGE that typing would cause is sent by hand after each field. IDOK then ends the
// dialog as the OK button would.
int answerCalibration(HWND dialog, void* context)
{
    const auto* answer = static_cast<const CalibrationAnswer*>(context);
    SetDlgItemText(dialog, 400, answer->magnification);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(400, CBN_EDITCHANGE), 0);
    SetDlgItemText(dialog, 402, answer->resolution);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(402, CBN_EDITCHANGE), 0);
    return IDOK;
}

TEST_F(Options, CalibrationAfterTransfer)
{
    opSetDisplay(1);
    // The handler gets a pointer to this answer, so it has to stay alive through Acquire and pump.
    // The stray x checks that the dialog reduces the text to 2.5.
    CalibrationAnswer answer{"2x.5", "254"};
    winSetModalDialogHandler(&answerCalibration, &answer);
    AppTwain twain;
    activate(twain);
    twain.m_bUserCalibration = TRUE;
    ASSERT_TRUE(twain.Acquire(window_, FALSE, TWAIN_MODE_CLOSE_ALL, FALSE));
    pump();
    WORD buffer = 1;
    ASSERT_EQ(bmpGetType(buffer), 1280);
    // Typing keeps digits and the separator: magnification 2.5 at 254 dpi,
    // the same for Y (fixed ratio): 0.04 mm a pixel.
    EXPECT_NEAR(imgGetScaleX(buffer), 0.04, 1e-12);
    // 254 dots per inch is 25.4 / 254 = 0.1 mm a dot, and a magnification of 2.5 makes that 0.04
    // mm. No Y value was typed.
    EXPECT_NEAR(imgGetScaleY(buffer), 0.04, 1e-12);
    char list[64] = "";
    appGetProfileString("TWAIN", "MagnificationX", "", list, sizeof list, 3);
    EXPECT_STREQ(list, "2.5,1");
    appGetProfileString("TWAIN", "ResolutionX", "", list, sizeof list, 3);
    EXPECT_STREQ(list, "254,72");
    imgFree(buffer);
}

// The calibration dialog's "Unit..." button opens the unit dialog, where
// micrometres are chosen; both axes then take them.
int answerCalibrationInMicrometres(HWND dialog, void*)
{
    // Called twice, the second time from within the first: the click on button 405 below opens the
    // unit dialog, which comes back to this same function. Control 1200 tells the two dialogs
    // apart.
    if (GetDlgItem(dialog, 1200)) {  // the unit dialog's list
        const LRESULT row = SendDlgItemMessage(dialog, 1200, LB_FINDSTRINGEXACT, WPARAM(-1),
                                               reinterpret_cast<LPARAM>("\xC2\xB5m"));
        SendDlgItemMessage(dialog, 1200, LB_SETCURSEL, WPARAM(row), 0);
        return IDOK;
    }
    SetDlgItemText(dialog, 400, "2.5");
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(400, CBN_EDITCHANGE), 0);
    SetDlgItemText(dialog, 402, "254");
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(402, CBN_EDITCHANGE), 0);
    // The image's width in millimetres, then in micrometres.
    char before[64] = "", after[64] = "";
    // The width must be read before the click. SendMessage returns only after the nested unit
    // dialog has been answered, so the read that follows already sees the new unit.
    GetDlgItemText(dialog, 406, before, sizeof before);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(405, BN_CLICKED), 0);
    GetDlgItemText(dialog, 406, after, sizeof after);
    const std::string millimetres = before, micrometres = after;
    EXPECT_EQ(millimetres.substr(millimetres.find(' ')), " mm") << before;
    EXPECT_EQ(micrometres.substr(micrometres.find(' ')), " \xC2\xB5m") << after;
    EXPECT_NEAR(std::atof(after), 1000 * std::atof(before), 1e-6) << before << " " << after;
    return IDOK;
}

TEST_F(Options, CalibrationUnitChosenInTheUnitDialog)
{
    opSetDisplay(1);
    // Stores the lists beforehand with the very values the handler types, so the test can tell
    // whether choosing a known entry again leaves them as they were. The item counts match the two
    // entries in each list.
    appWriteProfileString("TWAIN", "MagnificationX", "2.5,1", 3);
    appWriteProfileInt("TWAIN", "MagnificationItemsX", 2, 3);
    appWriteProfileString("TWAIN", "ResolutionX", "254,72", 3);
    appWriteProfileInt("TWAIN", "ResolutionItemsX", 2, 3);
    winSetModalDialogHandler(&answerCalibrationInMicrometres, nullptr);
    AppTwain twain;
    activate(twain);
    twain.m_bUserCalibration = TRUE;
    ASSERT_TRUE(twain.Acquire(window_, FALSE, TWAIN_MODE_CLOSE_ALL, FALSE));
    pump();
    winSetModalDialogHandler(nullptr, nullptr);
    WORD buffer = 1;
    // The same 0.04 mm as in the previous test, now counted in micrometres: 0.04 × 1000 = 40.
    EXPECT_NEAR(imgGetScaleX(buffer), 40.0, 1e-9);
    EXPECT_NEAR(imgGetScaleY(buffer), 40.0, 1e-9);
    KPXUNIT x{}, y{};
    ASSERT_TRUE(imgGetUnit(buffer, 22, &x));
    ASSERT_TRUE(imgGetUnit(buffer, 23, &y));
    EXPECT_EQ(x.kind, KPX_UNIT_METRE);
    EXPECT_EQ(x.exponent, -6);
    EXPECT_EQ(y.exponent, -6);
    char text[64] = "";
    appGetProfileString("TWAIN", "UnitX", "", text, sizeof text, 3);
    EXPECT_STREQ(text, "\xC2\xB5m");
    // The lists come back with the chosen entries on top, unchanged.
    appGetProfileString("TWAIN", "MagnificationX", "", text, sizeof text, 3);
    EXPECT_STREQ(text, "2.5,1");
    imgFree(buffer);
}

}  // namespace
}  // namespace twaintest
