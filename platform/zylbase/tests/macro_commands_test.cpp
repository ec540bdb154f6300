// The base library's macro commands on the host's commands, its lookup of
// named host commands, the status bar's gripper and the debug log.
#include <filesystem>

#include <hosa/bars.h>
#include <hosa/commands.h>
#include <hosa/host.h>
#include <hosa/ui.h>

#include "base_fixture.h"
#include "orvtest/orvtest.h"

namespace {

// The button list last handed to keepButtons. It is global because the handler is a plain function
// pointer and can carry no state of its own.
std::vector<tagHOSABUTTON> g_buttons;

// Takes the place of a toolbar: copies the buttons, as the array belongs to the caller, and
// reports success.
BOOL keepButtons(CToolBar*, UINT, const tagHOSABUTTON* buttons, UINT count) {
    g_buttons.assign(buttons, buttons + count);
    return TRUE;
}

// Resets the host before and after each test, so that labels, bars, handlers and named commands do
// not carry over. The base fixture is set up first and torn down last.
class BaseMacros : public BaseFixture {
protected:
    void SetUp() override {
        BaseFixture::SetUp();
        hosa::resetHostState();
    }
    void TearDown() override {
        hosa::resetHostState();
        BaseFixture::TearDown();
    }
};

TEST_F(BaseMacros, ModifyChangesALabelAndTheButtonsOfACommand) {
    tagHOSABUTTON buttons[] = {{120, 3, 129}, {120, 4, 130}};
    const tagHOSABAR bar{7212, 0, 0, 0, 2, buttons};
    ASSERT_TRUE(HOSARegisterBars(nullptr, &bar, 1));
    hosa::BarHandlers handlers{};
    handlers.setButtons = &keepButtons;
    // Set after the bar is registered, so the list kept is the one macModify sends.
    hosa::setBarHandlers(handlers);
    EXPECT_TRUE(macModify(129, 129, MACMODIFY_LABEL | MACMODIFY_IMAGE, "&Back", 0x52DB, 25, 0, 0, 0, 0));
    char label[32];
    HOSAGetMenuLabel(129, label, sizeof label, 0, 0);
    EXPECT_STREQ(label, "&Back");
    // The handler gets the whole bar, not just the changed button: the second one still has bitmap
    // 120.
    ASSERT_EQ(g_buttons.size(), 2u);
    EXPECT_EQ(g_buttons[0].nBitmapID, 0x52DBu);
    EXPECT_EQ(g_buttons[0].nImage, 25u);
    EXPECT_EQ(g_buttons[1].nBitmapID, 120u);
    // Only the label; a command nobody shows.
    EXPECT_TRUE(macModify(130, 130, MACMODIFY_LABEL, "Other", 0, 0, 0, 0, 0, 0));
    // A new image needs a button that shows the command, and no bar has 131; a label alone does
    // not need one.
    EXPECT_FALSE(macModify(131, 131, MACMODIFY_IMAGE, nullptr, 1, 1, 0, 0, 0, 0));
    EXPECT_FALSE(macModify(0, 0, MACMODIFY_LABEL, "x", 0, 0, 0, 0, 0, 0));
}

TEST_F(BaseMacros, NamedHostCommands) {
    EXPECT_EQ(mapiID2MenuID(40001, "TopMost", 0), 0u);
    hosa::setNamedCommand(40001, "TopMost", 4242);
    EXPECT_EQ(mapiID2MenuID(40001, "TopMost", 0), 4242u);
    // Number and name must both match the registered pair; otherwise the answer is 0.
    EXPECT_EQ(mapiID2MenuID(40002, "TopMost", 0), 0u);
    EXPECT_EQ(mapiID2MenuID(40001, nullptr, 0), 0u);
}

TEST_F(BaseMacros, TheStatusBarsGripper) {
    auto* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
    ASSERT_EQ(baseFrameOnCreate(frame), 0);
    CWnd* status = frame->GetDlgItem(AFX_IDW_STATUS_BAR);
    ASSERT_NE(status, nullptr);
    // Switched on and then off, so the test does not depend on the style the bar was created with.
    statusShowGripper(TRUE);
    EXPECT_TRUE(status->GetStyle() & SBARS_SIZEGRIP);
    statusShowGripper(FALSE);
    EXPECT_FALSE(status->GetStyle() & SBARS_SIZEGRIP);
    baseFrameOnDestroy(frame->m_hWnd);
}

TEST_F(BaseMacros, TheDebugLogIsAFileOfTheConfigurationFolder) {
    dbgPrintLog(0, "Bar file '%s' is write protected.", "/x/y.bar");
    dbgPrintLog(3, "not logged at level %d", 3);
    dbgPrintLog(0, "second");
    // The whole file is compared: one line for each message of level 0, and not even an empty line
    // for the one of level 3.
    EXPECT_EQ(orvtest::readFile(orvtest::homeDir() / DBG_LOG_FILE), "Bar file '/x/y.bar' is write protected.\nsecond\n");
}

}  // namespace
