// Message order and re-entrancy: each scenario runs against windows whose
// procedures record what they receive, and the recorded sequence must be
// exactly the Windows one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs small window scenarios and compares the trace they leave in one shared log with an expected
// list. Window procedures add "name:message" lines through record, which looks the name up by
// handle, and scenarios push their own markers and results between them. The parameterised test
// clears the log and the names, runs one scenario and compares the whole log, so a scenario clears
// or trims lines it does not want to assert. The last test covers the window creation hook with
// the same log and maps of its own.
std::vector<std::string> g_log;
std::map<HWND, std::string> g_names;

// An empty result means "not of interest" and makes recordingProc log nothing, so giving a message
// a name here adds lines to every scenario that receives it.
std::string messageName(UINT m) {
    static const std::map<UINT, const char*> names = {
        {WM_NCCREATE, "NCCREATE"},     {WM_CREATE, "CREATE"},       {WM_SIZE, "SIZE"},
        {WM_MOVE, "MOVE"},             {WM_SHOWWINDOW, "SHOWWINDOW"}, {WM_DESTROY, "DESTROY"},
        {WM_NCDESTROY, "NCDESTROY"},   {WM_PARENTNOTIFY, "PARENTNOTIFY"}, {WM_TIMER, "TIMER"},
        {WM_PAINT, "PAINT"},           {WM_ACTIVATE, "ACTIVATE"},   {WM_NCACTIVATE, "NCACTIVATE"},
        {WM_SETFOCUS, "SETFOCUS"},     {WM_KILLFOCUS, "KILLFOCUS"}, {WM_WINDOWPOSCHANGING, "POSCHANGING"},
        {WM_WINDOWPOSCHANGED, "POSCHANGED"}, {WM_CLOSE, "CLOSE"}, {WM_COMMAND, "COMMAND"},
        {WM_GETMINMAXINFO, "GETMINMAXINFO"}, {WM_ERASEBKGND, "ERASEBKGND"}, {WM_CHAR, "CHAR"},
        {WM_KEYDOWN, "KEYDOWN"},
    };
    auto it = names.find(m);
    if (it != names.end()) return it->second;
    // Covers WM_USER to WM_USER + 99; WM_USER + 3 becomes "USER+3" and plain WM_USER "USER+0".
    if (m >= WM_USER && m < WM_USER + 100) return "USER+" + std::to_string(m - WM_USER);
    return "";
}

// Looking up an unknown handle inserts an empty name, so its line would start with the colon.
void record(HWND hwnd, const std::string& what) { g_log.push_back(g_names[hwnd] + ":" + what); }

// Records the messages of interest, then answers as DefWindowProc does.
LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The title is taken from the creation data because make stores it only after CreateWindowEx
    // has returned, too late for the creation messages. It goes into a std::string, so windows of
    // this class need a title that is not null.
    if (msg == WM_NCCREATE) g_names[hwnd] = reinterpret_cast<CREATESTRUCT*>(lParam)->lpszName;
    std::string name = messageName(msg);
    // WM_GETMINMAXINFO can arrive before WM_NCCREATE, while the handle still has no name; the hook
    // test below sees that order.
    if (!name.empty() && msg != WM_GETMINMAXINFO && msg != WM_NCCALCSIZE) record(hwnd, name);
    // The default handling matters to the trace: it turns WM_WINDOWPOSCHANGED into WM_SIZE and
    // WM_MOVE, and it validates the window on WM_PAINT, without which pump would be handed paint
    // messages forever.
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* kClass = "OrvRecording";

// Each test calls this. A repeated registration fails because the class name exists, and the
// ignored result leaves the first one in force.
void registerClassOnce() {
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = kClass;
    // A class brush may be given as a system colour index plus one, so that index 0 differs from
    // "no brush".
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    RegisterClass(&wc);
}

// The menu argument carries the control id for a child window; the default 0 means no menu for a
// top-level one.
HWND make(const std::string& name, DWORD style, HWND parent, int id = 0) {
    HWND h = CreateWindowEx(0, kClass, name.c_str(), style, 10, 10, 200, 100, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    g_names[h] = name;
    return h;
}

// Returns once nothing is waiting instead of blocking. WM_PAINT is delivered here too, after the
// posted messages.
void pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// The name also becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. The expected list is the complete log at the end of run.
struct Scenario {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> expected;
};

// The window procedures the scenarios use beyond the recorder.
HWND g_other = nullptr;

// The answers add up on the way back: the window in g_other answers 0 by default, USER+2 returns 0
// + 10 and USER+1 returns 10 + 1, so the outer sender gets 11. g_other must be set before USER+1
// is sent.
LRESULT CALLBACK nestingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 1) {
        record(hwnd, "USER+1 enter");
        // A send to a window of the same thread calls its procedure directly, so the lines of the
        // inner call fall between "enter" and "got".
        LRESULT inner = SendMessage(hwnd, WM_USER + 2, 0, 0);
        record(hwnd, "USER+1 got " + std::to_string(inner));
        return inner + 1;
    }
    if (msg == WM_USER + 2) {
        record(hwnd, "USER+2 enter");
        LRESULT other = SendMessage(g_other, WM_USER + 3, 0, 0);
        record(hwnd, "USER+2 exit");
        return other + 10;
    }
    return recordingProc(hwnd, msg, wParam, lParam);
}

// Destroys the window while its own handler is running and goes on using the handle. The later
// lines still carry the window's name because nothing removes it from g_names on destruction.
LRESULT CALLBACK selfDestroyingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) {
        record(hwnd, "USER enter");
        DestroyWindow(hwnd);
        record(hwnd, std::string("USER after destroy IsWindow=") + (IsWindow(hwnd) ? "1" : "0"));
        // Messages to the dead window go nowhere and answer 0.
        record(hwnd, "send to dead=" + std::to_string(SendMessage(hwnd, WM_USER + 5, 0, 0)));
        // The sender must get this value although the window is already gone.
        return 7;
    }
    return recordingProc(hwnd, msg, wParam, lParam);
}

// Destroying the parent takes the child along, so the code after DestroyWindow runs for a window
// that no longer exists.
LRESULT CALLBACK parentKillerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) {
        record(hwnd, "USER enter");
        DestroyWindow(GetParent(hwnd));
        record(hwnd, std::string("USER exit IsWindow=") + (IsWindow(hwnd) ? "1" : "0"));
        return 1;
    }
    return recordingProc(hwnd, msg, wParam, lParam);
}

// Each holds the procedure that its subclass replaced and has to call on to.
WNDPROC g_prev1 = nullptr;
WNDPROC g_prev2 = nullptr;
// Logs WM_USER alone but passes every message on, so the recorder at the end of the chain still
// sees them all.
LRESULT CALLBACK subclass1(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) record(hwnd, "sub1");
    return CallWindowProc(g_prev1, hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK subclass2(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) record(hwnd, "sub2");
    return CallWindowProc(g_prev2, hwnd, msg, wParam, lParam);
}

struct TimerTarget {
    int fired = 0;
};
// There is no window to record against, so the line goes straight to the log. The id differs
// between runs; only whether it is nonzero is written, as 1 or 0.
void CALLBACK timerProc(HWND, UINT msg, UINT_PTR id, DWORD) {
    if (msg == WM_TIMER) g_log.push_back("timerproc:" + std::to_string(id != 0));
}

// The functions capture nothing and run later, inside the test body; what they share with the
// window procedures goes through the globals.
std::vector<Scenario> scenarios() {
    return {
        {"CreateAndDestroyTree",
         [] {
             HWND p = make("P", WS_OVERLAPPEDWINDOW, nullptr);
             HWND a = make("A", WS_CHILD | WS_VISIBLE, p);
             make("A1", WS_CHILD | WS_VISIBLE, a);
             g_log.push_back("--");
             // WM_DESTROY runs from the parent down and WM_NCDESTROY from the innermost child up.
             // P was never shown, so no hiding messages come first.
             DestroyWindow(p);
         },
         {"P:NCCREATE", "P:CREATE", "P:SIZE", "P:MOVE",  //
          "A:NCCREATE", "A:CREATE", "A:SIZE", "A:MOVE", "P:PARENTNOTIFY", "A:SHOWWINDOW", "A:POSCHANGING",
          "A:POSCHANGED",  //
          "A1:NCCREATE", "A1:CREATE", "A1:SIZE", "A1:MOVE", "A:PARENTNOTIFY", "A1:SHOWWINDOW", "A1:POSCHANGING",
          "A1:POSCHANGED",  //
          "--", "P:DESTROY", "A:DESTROY", "A1:DESTROY", "A1:NCDESTROY", "A:NCDESTROY", "P:NCDESTROY"}},
        {"DestroyVisibleChildHidesThenDestroys",
         [] {
             HWND p = make("P", WS_OVERLAPPEDWINDOW, nullptr);
             HWND c = make("C", WS_CHILD | WS_VISIBLE, p, 5);
             // Drops the creation messages, leaving the parent's notification and the hiding of
             // the visible child as the first lines.
             g_log.clear();
             DestroyWindow(c);
             g_log.push_back("--");
             DestroyWindow(p);
         },
         {"P:PARENTNOTIFY", "C:POSCHANGING", "C:POSCHANGED", "C:DESTROY", "C:NCDESTROY", "--", "P:DESTROY",
          "P:NCDESTROY"}},
        {"NestedSendsReturnThroughEveryLevel",
         [] {
             g_other = make("V", WS_OVERLAPPED, nullptr);
             HWND w = make("W", WS_OVERLAPPED, nullptr);
             SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nestingProc));
             g_log.clear();
             LRESULT r = SendMessage(w, WM_USER + 1, 0, 0);
             g_log.push_back("result " + std::to_string(r));
             DestroyWindow(w);
             DestroyWindow(g_other);
             // Keeps the six lines of the nested sends and W:DESTROY. A log that came out shorter
             // would be padded with empty strings and so still fail the comparison.
             g_log.resize(7);
         },
         {"W:USER+1 enter", "W:USER+2 enter", "V:USER+3", "W:USER+2 exit", "W:USER+1 got 10", "result 11",
          "W:DESTROY"}},
        {"WindowDestroyedInsideItsOwnHandler",
         [] {
             HWND w = make("W", WS_OVERLAPPED, nullptr);
             SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(selfDestroyingProc));
             // Posting only queues the message. If it outlived the window, pump would add
             // "W:USER+9" between the result and "end".
             PostMessage(w, WM_USER + 9, 0, 0);
             g_log.clear();
             LRESULT r = SendMessage(w, WM_USER, 0, 0);
             g_log.push_back("result " + std::to_string(r) + " IsWindow=" + std::to_string(IsWindow(w)));
             pump();  // the posted message died with the window
             g_log.push_back("end");
         },
         {"W:USER enter", "W:DESTROY", "W:NCDESTROY", "W:USER after destroy IsWindow=0", "W:send to dead=0",
          "result 7 IsWindow=0", "end"}},
        {"ChildDestroysItsParentWhileAnswering",
         [] {
             HWND p = make("P", WS_OVERLAPPED, nullptr);
             // WS_EX_NOPARENTNOTIFY keeps P:PARENTNOTIFY out of the destruction sequence.
             HWND c = CreateWindowEx(WS_EX_NOPARENTNOTIFY, kClass, "C", WS_CHILD, 0, 0, 10, 10, p, nullptr, nullptr,
                                     nullptr);
             g_names[c] = "C";
             SetWindowLongPtr(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentKillerProc));
             g_log.clear();
             SendMessage(c, WM_USER, 0, 0);
             g_log.push_back(std::string("after ") + (IsWindow(p) || IsWindow(c) ? "alive" : "gone"));
         },
         {"C:USER enter", "P:DESTROY", "C:DESTROY", "C:NCDESTROY", "P:NCDESTROY", "C:USER exit IsWindow=0",
          "after gone"}},
        {"SentMessagesBypassTheQueueAndPostedKeepTheirOrder",
         [] {
             HWND w = make("W", WS_OVERLAPPED, nullptr);
             g_log.clear();
             // Posted first but logged second: the send below runs the procedure at once, while
             // this waits for the message loop.
             PostMessage(w, WM_USER + 1, 0, 0);
             SendMessage(w, WM_USER + 2, 0, 0);
             PostMessage(w, WM_USER + 3, 0, 0);
             // The quit message is handed out only after the posted messages, and GetMessage then
             // returns 0 with the exit code 3 in wParam. The loop has to consume it here, or a
             // later test's loop would meet it.
             PostQuitMessage(3);
             MSG m;
             while (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
             g_log.push_back("quit " + std::to_string(m.wParam));
             DestroyWindow(w);
             g_log.resize(5);
         },
         {"W:USER+2", "W:USER+1", "W:USER+3", "quit 3", "W:DESTROY"}},
        {"PaintComesAfterPostedMessagesAndFilterRangesHold",
         [] {
             HWND w = make("W", WS_OVERLAPPED | WS_VISIBLE, nullptr);
             // Lets the first paint and any other waiting messages pass, so that the WM_PAINT in
             // the log comes from the InvalidateRect below. Its FALSE asks for no background
             // erase, hence no ERASEBKGND line.
             pump();
             g_log.clear();
             InvalidateRect(w, nullptr, FALSE);
             PostMessage(w, WM_USER + 1, 0, 0);
             // Posted after the user message yet logged before it, because the filtered loop picks
             // out keys only. That loop does not call TranslateMessage, so no CHAR line follows.
             PostMessage(w, WM_KEYDOWN, 'A', 0);
             MSG m;
             // Only the key range: the user message and WM_PAINT stay.
             while (PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) DispatchMessage(&m);
             // PM_NOREMOVE leaves the message in the queue, so pump can still deliver it ahead of
             // the paint.
             g_log.push_back(std::string("peek user without removing ") +
                             (PeekMessage(&m, w, WM_USER, WM_USER + 10, PM_NOREMOVE) ? "yes" : "no"));
             pump();
             DestroyWindow(w);
             // The fifth line is the first message of hiding the visible window; the rest of its
             // destruction is cut off.
             g_log.resize(5);
         },
         {"W:KEYDOWN", "peek user without removing yes", "W:USER+1", "W:PAINT", "W:POSCHANGING"}},
        {"SubclassChainsRunNewestFirst",
         [] {
             HWND w = make("W", WS_OVERLAPPED, nullptr);
             g_prev1 = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass1)));
             // The chain is now subclass2, subclass1, recordingProc: g_prev2 holds subclass1 and
             // g_prev1 the recorder. Restoring g_prev2 and then g_prev1 takes the layers off in
             // reverse order, and one "sub" line disappears with each.
             g_prev2 = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass2)));
             g_log.clear();
             SendMessage(w, WM_USER, 0, 0);
             g_log.push_back("--");
             SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_prev2));
             SendMessage(w, WM_USER, 0, 0);
             g_log.push_back("--");
             SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_prev1));
             SendMessage(w, WM_USER, 0, 0);
             DestroyWindow(w);
             g_log.resize(9);
         },
         {"W:sub2", "W:sub1", "W:USER+0", "--", "W:sub1", "W:USER+0", "--", "W:USER+0", "W:DESTROY"}},
        {"TimersWithPointerSizedIdsAndProcedures",
         [] {
             HWND w = make("W", WS_OVERLAPPED, nullptr);
             static TimerTarget target;  // its address is the timer id, as callers do
             auto id = reinterpret_cast<UINT_PTR>(&target);
             // A failed assertion leaves only this function; the test body still goes on to
             // compare the log.
             ASSERT_EQ(SetTimer(w, id, 10, nullptr), id);
             // Without a window the given id is ignored and the system picks one, so the returned
             // value is needed to kill the timer.
             UINT_PTR threadTimer = SetTimer(nullptr, 0, 10, timerProc);
             ASSERT_NE(threadTimer, 0u);
             g_log.clear();
             int windowTicks = 0;
             int procTicks = 0;
             MSG m;
             // Waits until both timers have fired often enough. Window ticks beyond the second are
             // taken from the queue without a line, since the other timer may be slower.
             while ((windowTicks < 2 || procTicks < 1) && GetMessage(&m, nullptr, 0, 0)) {
                 if (m.message == WM_TIMER && m.hwnd == w) {
                     if (m.wParam == id && windowTicks < 2) g_log.push_back("tick " + std::to_string(++windowTicks));
                     continue;
                 }
                 if (m.message == WM_TIMER && !m.hwnd) {
                     // Dispatching is what calls timerProc. Only the first tick is dispatched, so
                     // exactly one "timerproc" line appears.
                     if (++procTicks == 1) DispatchMessage(&m);
                     KillTimer(nullptr, threadTimer);
                     continue;
                 }
                 DispatchMessage(&m);
             }
             // The two timers may interleave in any order; sorting makes the log predictable.
             std::sort(g_log.begin(), g_log.end());
             EXPECT_TRUE(KillTimer(w, id));
             EXPECT_FALSE(KillTimer(w, id));
             // No more timer messages once killed.
             Sleep(15);
             // The wait is longer than the timers' 10 ms period, so the peek would have a chance
             // to find a tick from a surviving timer.
             g_log.push_back(std::string("more ") + (PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) ? "yes" : "no"));
             DestroyWindow(w);
             g_log.resize(4);
         },
         {"tick 1", "tick 2", "timerproc:1", "more no"}},
    };
}

// GoogleTest finds this by argument lookup and prints the scenario's name instead of its raw
// bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class MessageOrder : public ::testing::TestWithParam<Scenario> {};

// The names are cleared as well as the log because the system can reuse a handle value from an
// earlier scenario.
TEST_P(MessageOrder, RecordsTheWindowsSequence) {
    registerClassOnce();
    g_log.clear();
    g_names.clear();
    GetParam().run();
    EXPECT_EQ(g_log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, MessageOrder, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// ---- the creation hook ------------------------------------------------------

// The hook numbers each window it sees and subclasses it; the subclass logs
// the first message that reaches it.
std::map<HWND, int> g_hookNumber;
// Kept per window because hooked windows differ in class: the recorder for P, the button's own
// procedure for the check box.
std::map<HWND, WNDPROC> g_hookPrev;

// The sign of the number is the flag: positive means no message yet, and after the first one 2
// becomes -2. A window without an entry reads as 0 and logs nothing.
LRESULT CALLBACK hookedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    int& number = g_hookNumber[hwnd];
    if (number > 0) {
        g_log.push_back(std::to_string(number) + " first " + messageName(msg));
        // Flipped before the message is passed on, since handling it can bring further messages to
        // the same window.
        number = -number;
    }
    return CallWindowProc(g_hookPrev[hwnd], hwnd, msg, wParam, lParam);
}

// The context is the caller's counter, raised before use so that numbers start at 1 and never
// collide with the 0 of an unknown window.
void creationHook(HWND hwnd, void* context) {
    int number = ++*static_cast<int*>(context);
    g_log.push_back("hook " + std::to_string(number));
    g_hookNumber[hwnd] = number;
    g_hookPrev[hwnd] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hookedProc)));
}

TEST(CreateWindowHook, SubclassesEachNewWindowBeforeItsFirstMessage) {
    registerClassOnce();
    g_log.clear();
    g_names.clear();
    int hooked = 0;
    winSetCreateWindowHook(creationHook, &hooked);
    HWND top = make("P", WS_OVERLAPPEDWINDOW, nullptr);
    HWND check = CreateWindowEx(0, "BUTTON", "Check", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 80, 20, top,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Removed before L is created, so L has no hook lines and the count stays 2. The hook also
    // points at a local variable and must not outlast this function.
    winSetCreateWindowHook(nullptr, nullptr);
    make("L", WS_CHILD, top);
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "hook 1", "1 first GETMINMAXINFO", "P:NCCREATE", "P:CREATE", "P:SIZE", "P:MOVE",  //
                         "hook 2", "2 first NCCREATE", "P:PARENTNOTIFY",                                 //
                         "L:NCCREATE", "L:CREATE", "L:SIZE", "L:MOVE", "P:PARENTNOTIFY"}));
    // A control subclassed that early still is the control.
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    // These messages still pass through hookedProc to the button's procedure, which has to keep
    // the check state and the text.
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    char text[16] = {};
    GetWindowText(check, text, sizeof text);
    EXPECT_STREQ(text, "Check");
    DestroyWindow(top);
}

}  // namespace
