/*
 * Starts and ends the core inside a test and records what it asks of its host. The TestHost
 * constructor puts recording callbacks into the start record, start() hands that record to
 * mainInit, and the framework overrides then call through the words found in it. The callbacks are
 * plain functions without an object, so they write to the static HostFixture::calls. SetUp defines
 * the host's own event before a test can call start(), and TearDown stops the core before it
 * deletes the host whose record the core was given.
 */
#include "fixture_host.h"

#include <cstdlib>
#include <map>

#include <cstdio>

#include <hosa/host.h>
#include <zylutil/monitors.h>
#include <zylutil/profile.h>
#include <orvtest/orvtest.h>

std::vector<std::string> HostFixture::calls;
// Indexed by the selector itself, hence three slots for selectors 1 and 2.
DWORD HostFixture::printerAnswers[3] = {0, 0, 0};

namespace {

// The host's event for refreshing command labels, which the core joins.
constexpr UINT kHostLabelsEvent = 14050;

// What menuSetHook returned for each event; recordingHandler needs it to pass the event on.
std::map<UINT, HHOSAHOOK> recordingHooks;

void note(const std::string& text) { HostFixture::calls.push_back(text); }

DWORD frameworkCommand(DWORD id) {
    note("frameworkCommand " + std::to_string(id));
    // The fixed answers 7, 11, 12 and 13 differ, so a test can tell which callback a result came
    // from.
    return 7;
}
// Gives back the handle it received, which lets a caller check that the pointer passed through
// unchanged.
void* devNames(int code, void* handle) {
    note("devNames " + std::to_string(code));
    return handle;
}
DWORD printerQuery(DWORD selector) {
    note("printerQuery " + std::to_string(selector));
    return selector < 3 ? HostFixture::printerAnswers[selector] : 0;
}
void printerSelection(BOOL update) { note("printerSelection " + std::to_string(update)); }
// Reads through `name`, `version` and `text` without checks, so all three must be valid.
int checkDllVersion(const char* name, DWORD* version, HINSTANCE, char* text, unsigned size) {
    note(std::string("checkDllVersion ") + name + " " + std::to_string(*version) + " " + text + " " +
         std::to_string(size));
    return 11;
}
int disableDllVersionCheck(DWORD disable) {
    note("disableDllVersionCheck " + std::to_string(disable));
    return 12;
}
int checkVersionNumber(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g) {
    note("checkVersionNumber " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
         std::to_string(d) + "," + std::to_string(e) + "," + std::to_string(f) + "," + std::to_string(g));
    return 13;
}

LRESULT CALLBACK hostLabels(LPARAM) { return 1; }

// The function's type is lost in the word, so whoever calls it must cast back to exactly the same
// type.
template <class Proc>
UINT_PTR asWord(Proc proc) {
    return reinterpret_cast<UINT_PTR>(proc);
}

}  // namespace

// Words not set here start as zero, which is why the overrides below test theirs before calling.
TestHost::TestHost() : CWinApp("Orvantix") {
    m_words.words[MAININIT_FRAMEWORKCOMMAND] = asWord(&frameworkCommand);
    m_words.words[MAININIT_DEVNAMES] = asWord(&devNames);
    m_words.words[MAININIT_PRINTERQUERY] = asWord(&printerQuery);
    m_words.words[MAININIT_PRINTERSELECTION] = asWord(&printerSelection);
    m_words.words[MAININIT_CHECKDLLVERSION] = asWord(&checkDllVersion);
    m_words.words[MAININIT_DISABLEDLLVERSIONCHECK] = asWord(&disableDllVersionCheck);
    m_words.words[MAININIT_CHECKVERSIONNUMBER] = asWord(&checkVersionNumber);
}

BOOL TestHost::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    auto route = reinterpret_cast<MAINONCMDMSGPROC>(m_words.words[MAININIT_ONCMDMSG]);
    return route ? route(nID, nCode, pExtra, pHandlerInfo) : CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL TestHost::OnIdle(LONG count) {
    auto idle = reinterpret_cast<MAINONIDLEPROC>(m_words.words[MAININIT_ONIDLE]);
    return idle ? idle(count) : CWinApp::OnIdle(count);
}

BOOL TestHost::PreTranslateMessage(MSG* msg) {
    auto pre = reinterpret_cast<MAINPRETRANSLATEMESSAGEPROC>(m_words.words[MAININIT_PRETRANSLATEMESSAGE]);
    // Unlike the two overrides above, a FALSE from the core's function does not end the matter:
    // the framework still gets the message.
    if (pre && pre(msg)) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

void HostFixture::SetUp() {
    // Every profile this test writes lies in its own folder.
    ASSERT_EQ(std::string(getenv("ORVANTIX_HOME") ? getenv("ORVANTIX_HOME") : ""), orvtest::homeDir().string());
    calls.clear();
    printerAnswers[1] = printerAnswers[2] = 0;
    recordingHooks.clear();
    hosa::resetHostState();
    // The host's own event, defined before the core starts.
    menuInitHook(kHostLabelsEvent, &hostLabels);
    host = new TestHost;
}

// The host must outlive stop(), which reads its main window. If the test has already called
// stop(), the call here does nothing.
void HostFixture::TearDown() {
    stop();
    drainQueue();
    delete host;
    host = nullptr;
    hosa::resetHostState();
}

BOOL HostFixture::start(int showCommand, const char* commandLine) {
    host->m_nCmdShow = showCommand;
    host->m_lpCmdLine = const_cast<LPSTR>(commandLine);
    // Set before mainInit runs, so stop() calls mainExit even when the start failed.
    m_started = true;
    return mainInit(&host->m_words);
}

int HostFixture::stop() {
    if (!m_started) return 0;
    m_started = false;
    // The window is destroyed and its remaining messages are handled before mainExit, while the
    // core is still running.
    if (host->m_pMainWnd && host->m_pMainWnd->m_hWnd) host->m_pMainWnd->DestroyWindow();
    drainQueue();
    return mainExit();
}

namespace {

// A handler receives only the argument, not the event number, so each event gets its own instance
// with the number built in.
template <UINT Event>
LRESULT CALLBACK recordingHandler(LPARAM argument) {
    note("event " + std::to_string(Event) + " " + std::to_string(argument));
    return menuCallNextHook(recordingHooks[Event], argument);
}

}  // namespace

void HostFixture::record(UINT event) {
    // Links a number known at run time to an instance made at compile time; an event can be
    // recorded only if it is listed here.
    static const std::map<UINT, HOSAHOOKPROC> handlers = {
        {MH_SHOWMAINWINDOW, &recordingHandler<MH_SHOWMAINWINDOW>},
        {MH_APPSTARTED, &recordingHandler<MH_APPSTARTED>},
        {MH_SHOWCONTROLBAR, &recordingHandler<MH_SHOWCONTROLBAR>},
        {MH_SETDOCKSTATE, &recordingHandler<MH_SETDOCKSTATE>},
        {MH_MFCCOMMAND, &recordingHandler<MH_MFCCOMMAND>},
        {MH_PRETRANSLATEMESSAGE, &recordingHandler<MH_PRETRANSLATEMESSAGE>},
        {MH_TOPMOST, &recordingHandler<MH_TOPMOST>},
        {MH_WORKSPACE, &recordingHandler<MH_WORKSPACE>},
    };
    auto handler = handlers.find(event);
    ASSERT_NE(handler, handlers.end()) << "no recording handler for event " << event;
    recordingHooks[event] = menuSetHook(event, handler->second);
    ASSERT_TRUE(recordingHooks[event]) << "event " << event << " is not defined";
}

RECT workArea() {
    MONITORINFO info{};
    // The size must be filled in before the call, as Windows uses it to recognise the structure.
    info.cbSize = sizeof info;
    POINT origin{0, 0};
    mdsGetMonitorInfo(mdsMonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

// Flags 1 and the rectangle 10,20,810,620 are stored as "1,10,20,810,620"; the work area is
// written likewise with a leading 0. Five 32-bit numbers and their commas take at most 58
// characters, so the buffers suffice.
void storeMainWindowState(DWORD flags, const RECT& normal, const RECT* storedWorkArea, const char* file) {
    const RECT work = storedWorkArea ? *storedWorkArea : workArea();
    char state[96], area[96];
    std::snprintf(state, sizeof state, "%u,%d,%d,%d,%d", flags, normal.left, normal.top, normal.right, normal.bottom);
    std::snprintf(area, sizeof area, "0,%d,%d,%d,%d", work.left, work.top, work.right, work.bottom);
    if (file) {
        appWriteProfileString("AppState", "AppState", state, file, nullptr);
        appWriteProfileString("AppState", "WorkArea", area, file, nullptr);
    } else {
        appWriteProfileString("AppState", "AppState", state, 1);
        appWriteProfileString("AppState", "WorkArea", area, 1);
    }
}
