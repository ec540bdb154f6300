#pragma once
// A test host: a small application object that fills the host's words of
// the start record with recording callbacks, routes the framework's
// services through the core's words as the host program does, starts the
// core with mainInit and ends it with mainExit. Everything runs off screen.
// Message boxes are answered from a script queue.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <afx/cmdtarget.h>
#include <afx/geometry.h>
#include <afx/winapp.h>
#include <afx/wnd.h>
#include <hosa/hooks.h>

#include "orvtest/message_boxes.h"
#include "zylmain/app.h"

using orvtest::drainQueue;

// Rectangles in failure messages.
inline void PrintTo(const CRect& r, std::ostream* out) {
    *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

class TestHost : public CWinApp {
public:
    TestHost();
    tagMAININIT m_words{};

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnIdle(LONG count) override;
    BOOL PreTranslateMessage(MSG* msg) override;
};

class HostFixture : public ::testing::Test, protected orvtest::MessageBoxScript {
public:
    // The host's callbacks append to `calls` ("frameworkCommand 57600", ...).
    static std::vector<std::string> calls;
    // What the printer query of word 2 answers for selectors 1 and 2.
    static DWORD printerAnswers[3];

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the core as the host does; the host's show command and
    // command line as given.
    BOOL start(int showCommand = SW_SHOWNORMAL, const char* commandLine = "");
    // The host closes its main window and ends the core.
    int stop();

    // Joins a host event for the test; the handler records "event <id>
    // <argument>" and passes the event on.
    void record(UINT event);
    // The word of the start record as a function of its type.
    template <class Proc>
    Proc word(MainInitWord index) const {
        return reinterpret_cast<Proc>(host->m_words.words[index]);
    }

    TestHost* host = nullptr;
    CWnd* mainWindow() const { return host->m_pMainWnd; }

private:
    bool m_started = false;
};

// A command-update target that keeps the check state it was given.
struct CheckRecorder : CCmdUI {
    int checked = -1;
    void SetCheck(int check) override { checked = check; }
};

// The work area of the (one) monitor.
RECT workArea();
// Stores the main window state in [AppState] of the user profile (or of
// the given workspace file): flags and normal rectangle, with the work
// area it was stored on (today's when null).
void storeMainWindowState(DWORD flags, const RECT& normal, const RECT* storedWorkArea = nullptr,
                          const char* file = nullptr);
