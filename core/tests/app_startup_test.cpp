// Start-up and shut-down of the core as a host drives them.
#include <algorithm>
#include <cstdlib>

#include <afx/menu.h>
#include <hosa/commands.h>
#include <hosa/host.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include "app_internal.h"
#include "core_internal.h"
#include "fixture_host.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"

namespace {

// Every event that must be undefined once a start is refused or the core has ended. The first two
// exist only while the core starts, so a check on a running core has to leave them out.
const UINT kCoreEvents[] = {MH_SHOWMAINWINDOW, MH_APPSTARTED,     MH_SETDOCKSTATE, MH_SHOWCONTROLBAR,
                            MH_MFCCOMMAND,     MH_HELP,           MH_PRINTERCHANGED, MH_PRETRANSLATEMESSAGE,
                            MH_TOPMOST,        MH_WORKSPACE,      MH_BARSTATE,     MH_MDIBARSTATE};

// The tests set the profile, module states or environment first and then call start(), because the
// core reads them while starting. The COM library fixture takes its answers from environment
// variables and reports its calls in ZYLCOM_FIXTURE_LOG.
class Startup : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The environment belongs to the process and outlives a test, so log text or a "0" answer
        // left by an earlier test would change this one.
        unsetenv("ZYLCOM_FIXTURE_LOG");
        unsetenv("ZYLCOM_FIXTURE_INIT");
        unsetenv("ZYLCOM_FIXTURE_REGISTER");
        unsetenv("ZYLCOM_FIXTURE_SHOW");
    }
    // getenv gives null for an unset variable, which std::string must not be built from. An unset
    // log therefore reads as empty, the same as no calls.
    static std::string zylcomLog() {
        const char* log = std::getenv("ZYLCOM_FIXTURE_LOG");
        return log ? log : "";
    }
};

TEST_F(Startup, WritesTheCoreEntryPointsAndKeepsTheHostWords) {
    // A copy, since the start writes into host->m_words itself and the old values would be gone.
    const tagMAININIT before = host->m_words;
    ASSERT_TRUE(start());
    for (int i = MAININIT_FRAMEWORKCOMMAND; i <= MAININIT_CHECKVERSIONNUMBER; ++i)
        EXPECT_EQ(host->m_words.words[i], before.words[i]) << "host word " << i;
    EXPECT_EQ(host->m_words.words[MAININIT_UTLWARNING], reinterpret_cast<UINT_PTR>(&utlWarning));
    EXPECT_EQ(host->m_words.words[MAININIT_LOCGETORVLANG], reinterpret_cast<UINT_PTR>(&locGetOrvLang));
    std::vector<UINT_PTR> forwarders;
    for (int i : {7, 8, 9, 10, 11, 12, 13, 14, 15, 18}) {
        EXPECT_NE(host->m_words.words[i], 0u) << "word " << i;
        forwarders.push_back(host->m_words.words[i]);
    }
    // std::unique drops only neighbouring equals, so the words are sorted first: 5,3,5 becomes
    // 3,5,5, and unique then stops one short of the end.
    std::sort(forwarders.begin(), forwarders.end());
    EXPECT_EQ(std::unique(forwarders.begin(), forwarders.end()), forwarders.end()) << "each word its own entry";
    EXPECT_NE(mainGetZylApp(), nullptr);
    EXPECT_EQ(mainGetZylApp()->m_pHostApp, host);
}

TEST_F(Startup, BuildsTheMainFrameAndTheDocumentManager) {
    ASSERT_TRUE(start());
    // The downcast gives null for a window of another class too, so the next check covers both a
    // missing frame and a wrong one.
    auto* frame = DYNAMIC_DOWNCAST(CMainFrame, mainWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetRuntimeClass()->m_lpszClassName, "CMainFrame");
    char className[32];
    ::GetClassName(frame->m_hWnd, className, sizeof className);
    EXPECT_STREQ(className, "zylFrame");
    // WS_OVERLAPPEDWINDOW is several style bits. Comparing with the whole mask demands all of
    // them, where a plain non-zero test would pass with one.
    EXPECT_EQ(frame->GetStyle() & WS_OVERLAPPEDWINDOW, DWORD(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_NE(frame->m_hWndMDIClient, nullptr);
    // The placeholder menu until the host builds its own.
    HMENU menu = ::GetMenu(frame->m_hWnd);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(menu), 2);
    char text[16];
    ::GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Dummy1");
    ::GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Dummy2");
    for (int i = 0; i < 2; ++i) {
        HMENU popup = ::GetSubMenu(menu, i);
        ASSERT_NE(popup, nullptr);
        // The count must be settled before the state is read: GetMenuState answers -1 for a
        // missing item, and -1 has the MF_SEPARATOR bit set as well.
        ASSERT_EQ(::GetMenuItemCount(popup), 1) << "a placeholder: one separator, no command";
        EXPECT_EQ(::GetMenuState(popup, 0, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    }
    EXPECT_NE(::GetClassLongPtr(frame->m_hWnd, GCLP_HICON), 0);
    ASSERT_NE(host->m_pDocManager, nullptr);
    EXPECT_STREQ(host->m_pDocManager->GetRuntimeClass()->m_lpszClassName, "CZylDocManager");
    // The list of floating bars to show lives only while the core starts.
    EXPECT_EQ(CZylToolBar::m_plistFloatingBarsToShow, nullptr);
    EXPECT_TRUE(CZylToolBar::m_bSaveState);
    EXPECT_TRUE(CZylToolBar::m_bLoadState);
    EXPECT_TRUE(zylmain::startupRestorationDone());
}

TEST_F(Startup, RunsTheStartEventsOnceInOrderThroughALoadedComLibrary) {
    appWriteProfileInt("System", "LoadZylCom", 1, 1);
    ASSERT_TRUE(start(SW_SHOWNORMAL));  // maximised: nothing stored
    // The log shows the order: the library's init, both start events, then its registration. The 3
    // is the maximised show command, although start() was given SW_SHOWNORMAL.
    EXPECT_EQ(zylcomLog(), "init;event 14007 3;event 14008 0;register;");
    // The joined handlers passed the events on: the main window is shown.
    EXPECT_TRUE(mainWindow()->IsWindowVisible());
    // Both events exist only while the core starts.
    EXPECT_FALSE(hosa::eventDefined(MH_SHOWMAINWINDOW));
    EXPECT_FALSE(hosa::eventDefined(MH_APPSTARTED));
    EXPECT_NE(::GetModuleHandle("zylcom"), nullptr);
    // Only the end of the core adds "exit;", so the log is compared once before and once after it.
    EXPECT_EQ(stop(), 0);
    EXPECT_EQ(zylcomLog(), "init;event 14007 3;event 14008 0;register;exit;");
}

TEST_F(Startup, WithoutLoadZylComNoComLibraryIsLoaded) {
    ASSERT_TRUE(start());
    EXPECT_EQ(zylcomLog(), "");
    // GetModuleHandle finds a library only if it is already loaded and does not load it, so the
    // check cannot disturb what it measures.
    EXPECT_EQ(::GetModuleHandle("zylcom"), nullptr);
    stop();
    EXPECT_EQ(zylcomLog(), "");
}

// The three answers are strings because they go straight into environment variables. They are
// followed by the expected result of start() and the whole expected log.
struct ComAnswers {
    const char* init;
    const char* show;
    const char* registration;
    BOOL started;
    const char* log;
};

// Each refusal comes one stage later than the one before, so the log grows from case to case. With
// show "0" it ends after event 14007: neither event 14008 nor the registration is reached. The
// last case refuses nothing and proves that the setup can succeed.
TEST_F(Startup, ARefusalEndsTheStartAndLeavesNoEventBehind) {
    const ComAnswers cases[] = {
        {"0", "1", "1", FALSE, "init;"},
        {"1", "0", "1", FALSE, "init;event 14007 3;"},
        {"1", "1", "0", FALSE, "init;event 14007 3;event 14008 0;register;"},
        {"1", "1", "1", TRUE, "init;event 14007 3;event 14008 0;register;"},
    };
    appWriteProfileInt("System", "LoadZylCom", 1, 1);
    for (const ComAnswers& c : cases) {
        SCOPED_TRACE(std::string("init ") + c.init + ", show " + c.show + ", register " + c.registration);
        // The log accumulates, so entries of the previous case would otherwise precede this one's.
        unsetenv("ZYLCOM_FIXTURE_LOG");
        setenv("ZYLCOM_FIXTURE_INIT", c.init, 1);
        setenv("ZYLCOM_FIXTURE_SHOW", c.show, 1);
        setenv("ZYLCOM_FIXTURE_REGISTER", c.registration, 1);
        EXPECT_EQ(start(), c.started);
        // Read before stop(), which adds "exit;" after a successful start.
        EXPECT_EQ(zylcomLog(), c.log);
        stop();
        for (UINT event : kCoreEvents) EXPECT_FALSE(hosa::eventDefined(event)) << "event " << event;
    }
}

TEST_F(Startup, MainExitEndsEveryEventAndLeavesTheHostsEvent) {
    ASSERT_TRUE(start());
    // kCoreEvents without the two events that exist only during the start.
    for (UINT event : {MH_SETDOCKSTATE, MH_SHOWCONTROLBAR, MH_MFCCOMMAND, MH_HELP, MH_PRINTERCHANGED,
                       MH_PRETRANSLATEMESSAGE, MH_TOPMOST, MH_WORKSPACE, MH_BARSTATE, MH_MDIBARSTATE})
        EXPECT_TRUE(hosa::eventDefined(event)) << "event " << event;
    // Event 14050 is the host's. The core joins one handler to it while running and must take back
    // that handler, but not the event, when it ends.
    EXPECT_EQ(hosa::joinedHandlers(14050), 1u);
    // mainExit is called directly here, so the main window is destroyed and the queue drained
    // beforehand.
    mainWindow()->DestroyWindow();
    drainQueue();
    EXPECT_EQ(mainExit(), 0);
    EXPECT_EQ(mainGetZylApp(), nullptr);
    for (UINT event : kCoreEvents) EXPECT_FALSE(hosa::eventDefined(event)) << "event " << event;
    EXPECT_TRUE(hosa::eventDefined(14050));
    EXPECT_EQ(hosa::joinedHandlers(14050), 0u);
    // A second end does nothing.
    EXPECT_EQ(mainExit(), 0);
    EXPECT_EQ(stop(), 0);
}

// A plain TEST, so no fixture sets up a host. The first check makes sure that no earlier test left
// an app behind.
TEST(StartupWithoutHost, MainExitWithoutMainInitAnswersZero) {
    EXPECT_EQ(mainGetZylApp(), nullptr);
    EXPECT_EQ(mainExit(), 0);
}

TEST_F(Startup, ASecondStartWhileRunningIsRefused) {
    ASSERT_TRUE(start());
    CZylApp* first = mainGetZylApp();
    // The refused call gets its own copy of the words, so the running core's set stays out of the
    // attempt.
    tagMAININIT other = host->m_words;
    EXPECT_FALSE(mainInit(&other));
    EXPECT_EQ(mainGetZylApp(), first);
}

TEST_F(Startup, TheCoreCanStartAgainAfterItEnded) {
    ASSERT_TRUE(start());
    stop();
    // This start succeeds only if the first run left nothing that counts as running, since a
    // second start during a run is refused.
    ASSERT_TRUE(start());
    EXPECT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(hosa::eventDefined(MH_WORKSPACE));
}

TEST_F(Startup, AlertsFollowTheProfileAfterTheStart) {
    ASSERT_TRUE(start());
    EXPECT_FALSE(appAllowAlert(TRUE)) << "alerts are off without GUI/AllowAlert";
    stop();
    // Written between two runs, so the test shows the value taking effect with the next start and
    // says nothing about a change while running.
    appWriteProfileInt("GUI", "AllowAlert", 1, 1);
    ASSERT_TRUE(start());
    EXPECT_TRUE(appAllowAlert(TRUE));
}

TEST_F(Startup, TopMostEventIsDefinedOnlyWhenTheHostAllowsTheMode) {
    // Set before start(), when the core decides whether to define the event and join the host's.
    hosa::setModuleState(129, 0);
    ASSERT_TRUE(start());
    EXPECT_FALSE(hosa::eventDefined(MH_TOPMOST));
    EXPECT_EQ(hosa::joinedHandlers(14050), 0u);
}

TEST_F(Startup, TopMostIsNotAllowedWhenItsEventExistsAlready) {
    // With the event already taken, the core neither joins event 14050 nor leaves command 129
    // enabled, and its end must not remove the event it found.
    menuInitHook(MH_TOPMOST, nullptr);  // someone else's
    ASSERT_TRUE(start());
    EXPECT_EQ(hosa::joinedHandlers(14050), 0u);
    EXPECT_FALSE(HOSAIsCommandEnabled(129, 0));
    stop();
    EXPECT_TRUE(hosa::eventDefined(MH_TOPMOST)) << "an event the core did not define stays";
}

struct CommandLineCase {
    const char* line;
    bool embedding;
};

// The switch needs a "/" or "-" directly before the word, in any case of letters, and nothing
// after it. "/-Embedding" counts, as the "-" stands next to the word; "-Embedding " fails on its
// trailing blank and "/Embeddingx" on its extra letter. An earlier dash, as in "a-b /embedding",
// does not matter.
TEST(EmbeddingSwitch, CountsOnlyWhenItEndsTheCommandLine) {
    const CommandLineCase cases[] = {
        {"/Embedding", true},          {"-embedding", true},          {"file.tif /EMBEDDING", true},
        {"-x /Embedding", true},       {"/Embedding -x", false},      {"/Embeddingx", false},
        {"Embedding", false},          {"", false},                   {"a-b /embedding", true},
        {"/Embedding /Embedding", true}, {"-Embedding ", false},      {"/-Embedding", true},
    };
    for (const CommandLineCase& c : cases)
        EXPECT_EQ(zylmain::isEmbeddingCommandLine(c.line), c.embedding) << '"' << c.line << '"';
    EXPECT_FALSE(zylmain::isEmbeddingCommandLine(nullptr));
}

TEST_F(Startup, AnEmbeddingStartShowsTheMainWindowMinimised) {
    // The switch overrides the show command passed in: SW_SHOWNORMAL becomes SW_MINIMIZE in the
    // host.
    ASSERT_TRUE(start(SW_SHOWNORMAL, "-x /Embedding"));
    EXPECT_EQ(host->m_nCmdShow, SW_MINIMIZE);
    EXPECT_TRUE(mainWindow()->IsIconic());
}

}  // namespace
