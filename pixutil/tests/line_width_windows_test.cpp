// The profile measurement's windows through their exports and pages: the
// sheet opened for an image with a buffer for its profile image (and only
// brought to the top by a second call), buffers that cannot serve
// refused, a protected image declined, a direction button that takes the
// line at once and brings the Measure page, the offset field moving the
// profile line (and going back to 0 when the line leaves the image), the
// Measure page's choices, enabling and tool tips, and the settings the
// pages leave in the profile.
#include "line_width_windows.h"

#include <pixutil/line_width_measurement.h>
#include <zylutil/messages.h>

#include <string>
#include <vector>

#include "line_width_resource.h"
#include "profile_fixture.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace line_width_windows_test {

// Each step right adds 2 and each step down adds 1, so a horizontal line gives an even slope. In
// the 96 by 64 image that SetUp measures, the highest value is 2 * 95 + 63 = 253, so the mask does
// not wrap there.
int ramp(int x, int y) { return (2 * x + y) & 0xFF; }

class LineWidthWindows : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        measure(96, 64, ramp);
        // The windows make their own controller and tracker.
        controller.reset();
        tracker.reset();
    }
    // Closes the sheet before the base class tears down, so a test that ended early does not leave
    // its windows to the next one. Tests that closed the sheet themselves make this a second,
    // harmless close.
    void TearDown() override {
        bmpxCloseLineWidthMeasurement();
        ProfileFixture::TearDown();
    }

    // Finds the sheet by its title, so a null result is how the tests see that no sheet is open.
    // FromHandlePermanent gives only an object already attached to the window and makes no
    // temporary wrapper, which the cast to the sheet's class depends on.
    static CShtMeasureBase* sheetWindow() {
        HWND window = ::FindWindow(nullptr, "Profile Measurement");
        return window != nullptr ? static_cast<CShtMeasureBase*>(CWnd::FromHandlePermanent(window)) : nullptr;
    }
    // The pointer comes from the open sheet, so fetch it again after the sheet has been closed and
    // opened.
    static CProfileMeasController* profileController() {
        CShtMeasureBase* s = sheetWindow();
        return s != nullptr ? static_cast<CProfileMeasController*>(s->m_controller) : nullptr;
    }
    // Reads the captions in tab order. The sheet must be open, since its pointer is used without a
    // check.
    static std::vector<std::string> pageTitles() {
        std::vector<std::string> titles;
        for (int i = 0; i < sheetWindow()->GetPageCount(); ++i)
            titles.emplace_back(sheetWindow()->GetPage(i)->m_strCaption);
        return titles;
    }
    // Activates the page before returning it, because a property page gets its window only when it
    // is first shown, and the helpers below send messages to that window. Asking for another page
    // changes the active one.
    static CPropertyPage* page(int index) {
        sheetWindow()->SetActivePage(index);
        return sheetWindow()->GetActivePage();
    }
    // Sends what a control sends its parent: the id in the low word, the notification code in the
    // high word and the control's handle as the last parameter. SendMessage returns after the page
    // has handled it, so results can be checked at once.
    static void command(CWnd* page, int id, int code = BN_CLICKED) {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), LPARAM(::GetDlgItem(page->m_hWnd, id)));
    }
    // CheckDlgButton changes the mark without notifying the page, so the click is sent afterwards
    // and the handler finds the new state.
    static void setCheck(CWnd* page, int id, bool on) {
        page->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
        command(page, id);
    }
    // Asks for a tool tip as the tool bar would. The page writes into the local buffer through
    // pszText, and the result stays empty if no handler fills it.
    static std::string tip(CWnd* page, int item) {
        char text[64] = "";
        NMTBGETINFOTIP info{};
        info.hdr = {nullptr, IDC_LW_TOOL_BAR, UINT(TBN_GETINFOTIP)};
        info.iItem = item;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        page->SendMessage(WM_NOTIFY, IDC_LW_TOOL_BAR, reinterpret_cast<LPARAM>(&info));
        return text;
    }
    static bool enabled(CWnd* page, int id) { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE; }

    // Opens the measurement and draws a whole row at `row` through the
    // Profile page's "Horizontal" button.
    void openWithRow(int row) {
        ASSERT_EQ(bmpxProfileMeasurement(image, profileImage, nullptr, 0), 1u);
        // The column does not matter for a horizontal line: a click at x = 5 still gives a line
        // from 0 to 95. Only the row is taken from the caller.
        click(5, row);
        rightClick();
        command(page(0), 4001);
    }
};

TEST_F(LineWidthWindows, OpensWithTheProfilePageAndASecondCallOnlyBringsItToTheTop) {
    const WORD other = imgAlloc(32, 32, 1);
    ASSERT_EQ(bmpxProfileMeasurement(image, profileImage, nullptr, 0), 1u);
    ASSERT_NE(sheetWindow(), nullptr);
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Profile"})) << "no profile yet: nothing to measure";
    ASSERT_NE(profileController(), nullptr);
    EXPECT_EQ(profileController()->Image(), image);
    EXPECT_EQ(profileController()->GetProfileImage(), profileImage);
    EXPECT_TRUE(imgGetProtection(image)) << "the measured image is protected while measured";

    // The second call also returns 1, so the return value alone does not tell whether the image
    // was taken. The controller's image and the missing protection on the other buffer show that
    // it was not.
    EXPECT_EQ(bmpxProfileMeasurement(other, profileImage, nullptr, 0), 1u);
    EXPECT_EQ(profileController()->Image(), image);
    EXPECT_FALSE(imgGetProtection(other));

    EXPECT_EQ(bmpxCloseLineWidthMeasurement(), 1u);
    EXPECT_EQ(sheetWindow(), nullptr);
    EXPECT_FALSE(imgGetProtection(image)) << "the protection it took is given back";
}

TEST_F(LineWidthWindows, BuffersThatCannotHoldTheProfileImageAreRefused) {
    EXPECT_EQ(bmpxProfileMeasurement(image, image, nullptr, 0), 0u) << "the measured image itself";
    EXPECT_EQ(bmpxProfileMeasurement(image, KPX_NO_BUFFER, nullptr, 0), 0u);
    EXPECT_EQ(bmpxProfileMeasurement(KPX_NO_BUFFER, profileImage, nullptr, 0), 0u);
    EXPECT_EQ(sheetWindow(), nullptr);
    EXPECT_FALSE(imgGetProtection(image));
}

TEST_F(LineWidthWindows, AProtectedImageDeclinedOpensNothing) {
    imgSetProtection(image, TRUE);
    // The answer is queued before the call, because the question comes up while the export is
    // still running.
    answers.push_back(IDNO);
    // 2 stands for a user who declined, as distinct from the 0 given for buffers that cannot
    // serve.
    EXPECT_EQ(bmpxProfileMeasurement(image, profileImage, nullptr, 0), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("protected image"), std::string::npos);
    EXPECT_EQ(sheetWindow(), nullptr);
    EXPECT_TRUE(imgGetProtection(image));
}

TEST_F(LineWidthWindows, ClosingTheSheetEndsTheMeasurementAndTheLibrarysDetachEndsTheWindows) {
    openWithRow(20);
    ASSERT_TRUE(imgGetProtection(profileImage));
    // Destroys the window directly instead of using the closing export, so both protections have
    // to be released by the window's own end.
    sheetWindow()->DestroyWindow();
    EXPECT_FALSE(imgGetProtection(image)) << "the tracker gone";
    EXPECT_FALSE(imgGetProtection(profileImage)) << "the controller gone";
    EXPECT_EQ(sheetWindow(), nullptr);

    ASSERT_EQ(bmpxProfileMeasurement(image, profileImage, nullptr, 0), 1u) << "the windows are made again";
    ASSERT_NE(sheetWindow(), nullptr);
    pixutil::detachLibrary();
    EXPECT_EQ(sheetWindow(), nullptr);
    EXPECT_FALSE(imgGetProtection(image));
}

TEST_F(LineWidthWindows, ADirectionButtonTakesTheLineAndBringsTheMeasurePage) {
    openWithRow(20);
    CProfileMeasController* c = profileController();
    ASSERT_NE(c, nullptr);
    const BMPX_PROFILE_ENDS& line = c->GetUserLine();
    EXPECT_EQ((std::vector<int>{line.x1, line.y1, line.x2, line.y2}), (std::vector<int>{0, 20, 95, 20}));
    // One sample for each column from 0 to 95.
    EXPECT_EQ(c->GetSampleCount(), 96u);
    EXPECT_EQ(c->IsReady(), 1);
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Profile", "Measure"}));
    EXPECT_EQ(imgGetWidth(profileImage), 96);
    EXPECT_EQ(imgGetHeight(profileImage), 512);
    EXPECT_TRUE(imgGetProtection(profileImage)) << "the controller keeps its profile image";
}

TEST_F(LineWidthWindows, TheOffsetFieldMovesTheProfileLineAndFallsBackToZero) {
    openWithRow(20);
    CPropertyPage* profilePage = page(0);
    CProfileMeasController* c = profileController();
    ::SetDlgItemText(profilePage->m_hWnd, IDC_LW_OFFSET, "5");
    // Setting an edit field's text notifies the page within the call, so the offset is already
    // taken here and no command has to be sent.
    EXPECT_EQ(c->GetOffset(), 5);
    EXPECT_EQ(c->GetProfileLine().y1, 25) << "a row running right moves down";
    ::SetDlgItemText(profilePage->m_hWnd, IDC_LW_OFFSET, "-50");
    // Row 20 with an offset of -50 would lie at -30, outside the image.
    EXPECT_EQ(c->GetOffset(), 0) << "a line above the image is refused";
    char shown[16] = "";
    ::GetDlgItemText(profilePage->m_hWnd, IDC_LW_OFFSET, shown, sizeof shown);
    EXPECT_STREQ(shown, "0");
    EXPECT_EQ(c->GetProfileLine().y1, 25) << "the profile computed before stays";
}

TEST_F(LineWidthWindows, TheMeasurePageChoosesToolAndModeAndEnablesItsButtons) {
    openWithRow(30);
    CPropertyPage* measurePage = page(1);
    CProfileMeasController* c = profileController();
    EXPECT_EQ(std::string(measurePage->m_strCaption), "Measure");
    EXPECT_EQ(tip(measurePage, 4001), "Simple Distance");
    EXPECT_EQ(tip(measurePage, 4002), "Flank Distance");
    EXPECT_EQ(tip(page(0), 4003), "Arbitrary");
    // Reading the tip on the Profile page made that page active, so the Measure page is brought
    // back before its controls are used.
    measurePage = page(1);

    // The ids repeat between the pages: 4001 is the horizontal line on the Profile page and the
    // simple distance here. The page that receives the command decides.
    command(measurePage, 4001);
    EXPECT_EQ(c->Kind(), BMPX_MEASURE_PROFILE);
    command(measurePage, 4002);
    EXPECT_EQ(c->Kind(), BMPX_MEASURE_PROFILE_FLANK);
    // CB_SETCURSEL moves the selection without notifying the page, so CBN_SELCHANGE follows by
    // hand.
    measurePage->SendDlgItemMessage(IDC_LW_THRESHOLD_MODE, CB_SETCURSEL, 1, 0);
    command(measurePage, IDC_LW_THRESHOLD_MODE, CBN_SELCHANGE);
    EXPECT_EQ(c->GetThresholdMode(), uint32_t(BMPX_PROFILE_REGRESSION));

    ::SetDlgItemText(measurePage->m_hWnd, IDC_LW_THRESHOLD1, "30");
    EXPECT_EQ(c->GetThreshold1(), 30);
    EXPECT_EQ(c->Table(), nullptr) << "no flank distance yet: no row";
    EXPECT_FALSE(enabled(measurePage, IDC_LW_UNDO));
    EXPECT_FALSE(enabled(measurePage, IDC_LW_RESTART));

    setCheck(measurePage, IDC_LW_JUDGEMENT, true);
    EXPECT_EQ(c->GetJudgement(), 1);
    EXPECT_FALSE(enabled(measurePage, IDC_LW_STATISTICS)) << "judgement implies the statistics";
    setCheck(measurePage, IDC_LW_JUDGEMENT, false);
    EXPECT_TRUE(enabled(measurePage, IDC_LW_STATISTICS));

    // With a result table the Judgement page follows the switch at once.
    c->StartNewTable(FALSE);
    ASSERT_NE(c->Table(), nullptr);
    setCheck(measurePage, IDC_LW_JUDGEMENT, true);
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Profile", "Measure", "Judgement"}));
    setCheck(measurePage, IDC_LW_JUDGEMENT, false);
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Profile", "Measure"}));
}

TEST_F(LineWidthWindows, ThePagesChoicesStayInTheSettings) {
    appWriteProfileString("ProfileMeasurements", "Settings", "", 1);
    openWithRow(10);
    CPropertyPage* profilePage = page(0);
    setCheck(profilePage, IDC_LW_SMOOTHING, true);
    setCheck(profilePage, IDC_LW_Y_AXIS, true);
    ::SetDlgItemText(profilePage->m_hWnd, IDC_LW_ROW_AVERAGE, "3");
    CPropertyPage* measurePage = page(1);
    ::SetDlgItemText(measurePage->m_hWnd, IDC_LW_THRESHOLD2, "70");
    // The sheet is closed before the settings are read back, so the check covers what remains
    // after the pages are gone.
    bmpxCloseLineWidthMeasurement();
    char stored[64] = "";
    // The switches add up as 36992 + 16 + 512 + 65536 = 103056. The 3 and the 70 further on are
    // the row average and the second threshold typed above.
    appGetProfileString("ProfileMeasurements", "Settings", "", stored, sizeof stored, 1);
    // Flank distance; switches 36992 + smoothing on (16) + the mode "Edge"
    // the Measure page sets when none is (512) + the y axis (65536).
    EXPECT_STREQ(stored, "1,2048,103056,3,1,50,70");
}

}  // namespace line_width_windows_test
