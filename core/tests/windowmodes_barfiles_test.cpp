// The window modes' own bar layouts: full-screen mode in the ".baf" file
// (the main tool bar shown unless that file says otherwise), top-most mode
// in the ".bam" file, with the flags that keep bar states from being saved
// or loaded; the label of the top-most command; the host's own top-most
// command; the status bar's gripper.
#include <gtest/gtest.h>

#include <filesystem>

#include <hosa/commands.h>
#include <hosa/host.h>
#include <zylutil/profile.h>

#include "fixture_bars.h"
#include "orvtest/orvtest.h"
#include "zylmain/windowmodes.h"

namespace fs = std::filesystem;

namespace {

// Enters and leaves the two window modes with real bars and real profile files, and reads the
// result from three places: the name of the active profile, the visibility of the bars, and which
// files were written. The main table runs full-screen and top-most mode through one sequence:
// prepare the files, enter, check, leave, check again. The later tests cover the maximised frame,
// the command label, the gripper and a command supplied by the host.
constexpr UINT kMainBar = 7210, kTopMostBar = 7212, kOther = 7301;

// The profiles share one base name in the tests' home directory and differ only in the extension.
fs::path profileWith(const char* extension) { return orvtest::homeDir() / (std::string("orvantix") + extension); }

// Gives the file name without its directory, so that it can be compared with a plain literal.
std::string activeProfile() {
    char path[MAX_PATH] = "";
    barGetActiveProfile(path, sizeof path);
    return fs::path(path).filename().string();
}

class WindowModeBars : public BarsFixture {
protected:
    // The base set-up comes first, as the bars need its frame. Just the top-most bar gets other
    // flags, because top-most mode depends on it.
    void SetUp() override {
        BarsFixture::SetUp();
        addBar(kMainBar, AFX_IDW_DOCKBAR_TOP, 3);
        addBar(kOther, AFX_IDW_DOCKBAR_TOP, 2);
        addBar(kTopMostBar, AFX_IDW_DOCKBAR_BOTTOM, 2);
        CZylToolBar::GetBarByBarID(kTopMostBar)->SetFlags(ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE | ZYLBAR_WANTVISIBLE);
    }
    // A failed assertion can leave a mode on. It is left here before the base class takes the
    // frame down, and without bar states, so that cleaning up does not load or save a layout.
    void TearDown() override {
        if (appIsTopMost()) appShowTopMost(0, WINMODE_NOBARSTATES);
        if (appIsFullScreen()) appShowFullScreen(0, WINMODE_NOBARSTATES);
        BarsFixture::TearDown();
    }
    static bool visible(UINT id) { return WillBarBeVisible(CZylToolBar::GetBarByBarID(id)); }
};

// One run through a mode. The two visibility fields are checked while the mode is on; the two
// saving fields tell whether ".bar" appears on entering and whether the mode's own file is written
// on leaving.
struct ModeCase {
    const char* name;
    bool topMost;
    DWORD flags;
    const char* modeFile;  // what the mode's file holds before entering ("" none)
    bool mainBarInMode, otherInMode;
    bool barSavedOnEntering, modeFileSavedOnLeaving;
};

TEST_F(WindowModeBars, EachModeKeepsItsOwnLayout) {
    const ModeCase cases[] = {
        {"full screen", false, 0, "", true, false, true, true},
        {"full screen, its file hides the main bar", false, 0, "[7210-Bar0]\nBarID=7210\nVisible=0\nSectionCount=1\n",
         false, false, true, true},
        {"full screen without bar states", false, WINMODE_NOBARSTATES, "", true, true, false, false},
        {"top-most", true, 0, "", false, false, true, true},
        {"top-most without saving", true, WINMODE_NOSAVEBARS, "", false, false, false, false},
        {"top-most without bar states", true, WINMODE_NOBARSTATES, "", true, true, false, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* extension = c.topMost ? ".bam" : ".baf";
        // Files left by the case before would make the checks for existence below meaningless.
        for (const char* file : {".bar", ".bam", ".baf"}) fs::remove(profileWith(file));
        if (*c.modeFile) orvtest::writeFile(profileWith(extension), c.modeFile);
        // A file prepared by the case exists before the mode is entered, so its existence proves
        // nothing later; its time of change is kept to tell a rewrite.
        const auto modeTime = fs::exists(profileWith(extension)) ? fs::last_write_time(profileWith(extension))
                                                                   : fs::file_time_type{};
        // Both bars start visible, so a bar hidden in the mode was hidden by entering it.
        for (UINT id : {kMainBar, kOther}) barShow(barGet(id, nullptr), TRUE);

        // The two functions answer differently: top-most tells whether the change was made,
        // full-screen tells the state before. Entering full-screen from the normal state therefore
        // answers FALSE, which is negated here.
        ASSERT_TRUE(c.topMost ? appShowTopMost(1, c.flags) : !appShowFullScreen(1, c.flags));
        settle();
        // The active profile changes even when the flags keep bar states from being loaded or
        // saved.
        EXPECT_EQ(activeProfile(), std::string("orvantix") + extension);
        EXPECT_EQ(visible(kMainBar), c.mainBarInMode);
        EXPECT_EQ(visible(kOther), c.otherInMode);
        if (c.topMost) {
            EXPECT_TRUE(visible(kTopMostBar));
        }
        EXPECT_EQ(fs::exists(profileWith(".bar")), c.barSavedOnEntering);

        // No negation on leaving: full-screen mode was on, so the state before is TRUE as well.
        ASSERT_TRUE(c.topMost ? appShowTopMost(0, c.flags) : appShowFullScreen(0, c.flags));
        settle();
        EXPECT_EQ(activeProfile(), "orvantix.bar");
        // Without a prepared file, existence is enough. With one, as in the case that hides the
        // main bar, the time must also differ from the one noted before entering.
        const bool written = fs::exists(profileWith(extension)) &&
                             (!*c.modeFile || fs::last_write_time(profileWith(extension)) != modeTime);
        EXPECT_EQ(written, c.modeFileSavedOnLeaving);
        // Back in the normal layout the bars are visible as they were.
        EXPECT_TRUE(visible(kOther));
        EXPECT_TRUE(visible(kMainBar));
    }
}

TEST_F(WindowModeBars, AMaximisedFrameStaysMaximisedThroughFullScreen) {
    frame->ShowWindow(SW_MAXIMIZE);
    settle();
    // FALSE is the success answer here, as the mode was off before.
    ASSERT_FALSE(appShowFullScreen(1, 0));
    ASSERT_TRUE(appShowFullScreen(0, 0));
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(visible(kOther));
}

// The same command id gives three texts over a round trip. With the flag the "&" of the mnemonic
// is removed; the last call passes no flag and gets "Hi&de".
TEST_F(WindowModeBars, TheTopMostCommandsLabelFollowsTheMode) {
    char label[256] = "";
    ASSERT_GT(HOSAGetMenuLabel(129, label, sizeof label, HOSALABEL_NOMNEMONIC, 0), 0);
    EXPECT_STREQ(label, "Hide 'Orvantix'");
    ASSERT_TRUE(appShowTopMost(1, 0));
    HOSAGetMenuLabel(129, label, sizeof label, HOSALABEL_NOMNEMONIC, 0);
    EXPECT_STREQ(label, "Back to 'Orvantix'");
    ASSERT_TRUE(appShowTopMost(0, 0));
    HOSAGetMenuLabel(129, label, sizeof label, 0, 0);
    EXPECT_STREQ(label, "Hi&de 'Orvantix'");
}

// The second argument decides about the gripper: TRUE with the caption hidden sets the style,
// FALSE with the caption shown clears it.
TEST_F(WindowModeBars, TheCaptionSwitchesTheStatusBarsGripper) {
    CWnd* status = frame->GetDlgItem(AFX_IDW_STATUS_BAR);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(appShowCaption(FALSE, TRUE));
    EXPECT_TRUE(status->GetStyle() & SBARS_SIZEGRIP);
    EXPECT_TRUE(appShowCaption(TRUE, FALSE));
    EXPECT_FALSE(status->GetStyle() & SBARS_SIZEGRIP);
}

UINT g_hostTopMostRuns = 0;
// Queries about the command's state arrive here too and must not be counted as runs.
LRESULT CALLBACK hostTopMost(tagHOSACMD* command) {
    if (!(command->nFlags & HOSACMD_QUERYSTATE)) ++g_hostTopMostRuns;
    return 1;
}

class WindowModeHost : public HostFixture {};

// A command named "TopMost" is registered by the host with its own function. The call then answers
// FALSE, as the built-in mode is not entered, and the host's function has run once by the time the
// queue is drained.
TEST_F(WindowModeHost, TheHostsOwnTopMostCommandRuns) {
    hosa::setModuleState(129, 0);
    const tagHOSAFUNC row{4242, 0, 0, 0, 0x7C01, &hostTopMost};
    ASSERT_TRUE(HOSARegisterFuncs(nullptr, &row, 1, 0));
    hosa::setNamedCommand(40001, "TopMost", 4242);
    ASSERT_TRUE(start());
    g_hostTopMostRuns = 0;
    EXPECT_FALSE(appShowTopMost(1, 0));
    drainQueue();
    EXPECT_EQ(g_hostTopMostRuns, 1u);
}

TEST_F(WindowModeHost, TopMostAskedForAtStartBeginsWithItsBarFile) {
    // The state must be stored before the start, which reads it; the profile is then already the
    // mode's own without a call to enter it.
    storeMainWindowState(1 | 16, RECT{100, 80, 900, 680});
    ASSERT_TRUE(start());
    EXPECT_EQ(activeProfile(), "orvantix.bam");
}

}  // namespace
