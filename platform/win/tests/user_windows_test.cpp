// Window objects: classes and extra bytes, properties, relations and
// z-order, geometry and show states, activation and focus, the clipboard
// with delayed rendering, and files dropped on a window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests window behaviour by logging the messages that reach a window procedure and comparing the
// log, often entry by entry, with the expected order. The UserWindows fixture registers a class
// served by watchProc, which logs only for the window in g_watch, so a test picks when recording
// starts and clears the log before each step. Creation messages come too early for that, so the
// show-state test counts them with a class of its own. The paint tests keep a separate log, filled
// by paintProc, and one of them runs a message loop inside a dispatch.
std::vector<std::string> g_sizeLog;
// The one window whose messages are logged, or null for none. Tests set it after creation and
// clear it before destroying the window, which keeps those messages out of the log.
HWND g_watch = nullptr;

// The logged state messages still go on to DefWindowProc, since default handling produces further
// ones. WM_RENDERFORMAT and WM_DROPFILES are handled completely here.
LRESULT CALLBACK watchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Answered for each window of the class, before the g_watch check, because it is needed during
    // creation, when no test can have stored the handle yet.
    if (msg == WM_GETMINMAXINFO) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        mmi->ptMinTrackSize = {150, 100};
        return 0;
    }
    if (hwnd == g_watch) {
        switch (msg) {
            // wParam is the kind of sizing, 0 for restored and 2 for maximised; lParam packs the
            // client width and height.
            case WM_SIZE: g_sizeLog.push_back("SIZE " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam))); break;
            case WM_MOVE: g_sizeLog.push_back("MOVE"); break;
            case WM_ACTIVATE: g_sizeLog.push_back("ACTIVATE " + std::to_string(LOWORD(wParam))); break;
            case WM_NCACTIVATE: g_sizeLog.push_back("NCACTIVATE " + std::to_string(wParam)); break;
            case WM_SETFOCUS: g_sizeLog.push_back("SETFOCUS"); break;
            case WM_KILLFOCUS: g_sizeLog.push_back("KILLFOCUS"); break;
            case WM_SHOWWINDOW: g_sizeLog.push_back("SHOWWINDOW " + std::to_string(wParam)); break;
            case WM_WINDOWPOSCHANGING: g_sizeLog.push_back("POSCHANGING"); break;
            case WM_WINDOWPOSCHANGED: g_sizeLog.push_back("POSCHANGED"); break;
            // Sent to the clipboard owner when somebody asks for a format that was only promised.
            // The asker has the clipboard open at that time, so the data is set here without
            // opening or emptying it.
            case WM_RENDERFORMAT: {
                g_sizeLog.push_back("RENDERFORMAT " + std::to_string(wParam));
                // Six bytes: the five characters of "late!" and the terminator.
                HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 6);
                std::memcpy(GlobalLock(mem), "late!", 6);
                GlobalUnlock(mem);
                // From here on the clipboard owns the memory, so it is not freed here.
                SetClipboardData(static_cast<UINT>(wParam), mem);
                return 0;
            }
            case WM_DROPFILES: {
                auto drop = reinterpret_cast<HDROP>(wParam);
                // The index 0xFFFFFFFF asks for the number of files instead of a name.
                UINT n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
                std::string files = "DROP " + std::to_string(n);
                for (UINT i = 0; i < n; ++i) {
                    char name[MAX_PATH];
                    DragQueryFile(drop, i, name, sizeof(name));
                    files += std::string(" ") + name;
                }
                POINT p;
                DragQueryPoint(drop, &p);
                files += " at " + std::to_string(p.x) + "," + std::to_string(p.y);
                // Frees the drop data, so it has to follow the last query.
                DragFinish(drop);
                g_sizeLog.push_back(files);
                return 0;
            }
            default: break;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class UserWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = watchProc;
        // Six bytes let a 32-bit value fit at offset 2 (2 + 4 = 6) but not at 3 or 4.
        wc.cbWndExtra = 6;
        wc.cbClsExtra = 8;
        wc.lpszClassName = "WatchClass";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // Returns 0 if an earlier test left the class registered; windows can still be created
        // from that registration.
        atom = RegisterClassEx(&wc);
        g_sizeLog.clear();
    }
    ATOM atom = 0;
};

TEST_F(UserWindows, ClassesLongsExtraBytesAndProperties) {
    ASSERT_NE(atom, 0);
    WNDCLASSEX again{};
    again.cbSize = sizeof(again);
    again.lpfnWndProc = watchProc;
    again.lpszClassName = "watchclass";
    EXPECT_EQ(RegisterClassEx(&again), 0);  // names are case-insensitive
    HWND w = CreateWindowEx(0, "WatchClass", "Title", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    char name[32];
    // The length returned leaves out the terminator: "WatchClass" has 10 letters.
    EXPECT_EQ(GetClassName(w, name, sizeof(name)), 10);
    EXPECT_STREQ(name, "WatchClass");
    // Six extra bytes: a 32-bit value at offset 2, as callers keep a record address there.
    EXPECT_EQ(SetWindowLong(w, 2, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(w, 2), 0x12345678);
    // The value at offset 2 fills bytes 2 to 5, so the word in bytes 0 and 1 is still zero.
    EXPECT_EQ(GetWindowWord(w, 0), 0);
    // Also out of range, as 4 + 4 = 8 is more than 6; the read gives 0 and not half of the stored
    // value.
    EXPECT_EQ(GetWindowLong(w, 4), 0);
    EXPECT_EQ(GetWindowLong(w, 3), 0);  // out of range: 3 + 4 > 6
    // Read straight after the failing call, before another call can change the last error.
    EXPECT_EQ(GetLastError(), 1413u);
    EXPECT_EQ(GetClassLongPtr(w, GCL_CBWNDEXTRA), 6u);
    // Offset 0 lies in the class's own extra bytes; the 8 reserved in SetUp hold one pointer-sized
    // value.
    SetClassLongPtr(w, 0, 77);
    EXPECT_EQ(GetClassLongPtr(w, 0), 77u);
    SetWindowLongPtr(w, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 99);
    // WS_CAPTION is made of two bits, so the masked style is compared with the full value; a
    // nonzero test would pass with one of them.
    EXPECT_EQ(GetWindowLongPtr(w, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    int value = 5;
    EXPECT_TRUE(SetProp(w, "BmpxCurveHandler", &value));
    EXPECT_EQ(GetProp(w, "bmpxcurvehandler"), &value);
    EXPECT_EQ(RemoveProp(w, "BmpxCurveHandler"), &value);
    EXPECT_EQ(GetProp(w, "BmpxCurveHandler"), nullptr);
    EXPECT_EQ(GetWindowTextLength(w), 5);
    SetWindowText(w, "Renamed");
    // A buffer of 4 holds three characters and the terminator, so "Renamed" is cut to "Ren".
    GetWindowText(w, name, 4);
    EXPECT_STREQ(name, "Ren");
    UINT a = RegisterWindowMessage("ZylPrinterChanged");
    // Registered messages get numbers from 0xC000 up, clear of the WM_USER and WM_APP ranges.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("zylprinterchanged"), a);
    EXPECT_FALSE(UnregisterClass("WatchClass", nullptr));  // a window still uses it
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("WatchClass", nullptr));
}

// Gathers control ids in the order of enumeration; returning TRUE keeps the enumeration going.
BOOL CALLBACK collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<int>*>(list)->push_back(GetDlgCtrlID(hwnd));
    return TRUE;
}

// The popup has no frame, so its client area starts at screen (100, 100). Child a then covers 110
// to 210 in both directions, b covers 150 to 250, and a1 covers 110 to 130 inside a. The points
// below are chosen from these ranges.
TEST_F(UserWindows, RelationsZOrderAndHitTesting) {
    HWND top = CreateWindowEx(0, "WatchClass", "Top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND a = CreateWindowEx(0, "WatchClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND b = CreateWindowEx(0, "WatchClass", "", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    HWND a1 = CreateWindowEx(0, "WatchClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, a, reinterpret_cast<HMENU>(3), nullptr, nullptr);
    std::vector<int> ids;
    EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&ids));
    // Each child is followed by its own children before its next sibling: a (1), a1 inside it (3),
    // then b (2).
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
    // The overlap belongs to the window higher in z-order.
    EXPECT_EQ(WindowFromPoint({160, 160}), a);
    // With moving and sizing switched off, the zeros are ignored and only the z-order changes.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint({160, 160}), b);
    EXPECT_EQ(WindowFromPoint({112, 112}), a1);
    // The point is in client coordinates; (5, 5) is inside top but left of and above both
    // children, so top itself is the answer.
    EXPECT_EQ(ChildWindowFromPoint(top, {5, 5}), top);
    POINT p{0, 0};
    ClientToScreen(a1, &p);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 110);
    POINT pts[1] = {{5, 5}};
    // (5, 5) in a1 is (115, 115) on the screen, and b starts at 150, so the result is 115 - 150 =
    // -35.
    MapWindowPoints(a1, b, pts, 1);
    EXPECT_EQ(pts[0].x, -35);
    // A null title matches whatever the window's text is, so the first child in z-order is found:
    // b, raised above.
    EXPECT_EQ(FindWindowEx(top, nullptr, "WatchClass", nullptr), b);
    EnableWindow(a, FALSE);
    EXPECT_EQ(WindowFromPoint({112, 112}), a);  // a disabled window takes the point itself
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(a1));
}

TEST_F(UserWindows, GeometryShowStatesAndActivation) {
    HWND w = CreateWindowEx(0, "WatchClass", "Geo", WS_OVERLAPPEDWINDOW, 10, 10, 100, 80, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 150);  // the minimum track size from WM_GETMINMAXINFO
    EXPECT_EQ(r.bottom - r.top, 100);
    RECT client;
    GetClientRect(w, &client);
    // The reverse check: adding the frame back to the client area must give the full 150 x 100
    // again.
    RECT frame = client;
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(frame.right - frame.left, 150);
    EXPECT_EQ(frame.bottom - frame.top, 100);

    // Watching starts only now, so the creation messages stay out of the log.
    g_watch = w;
    g_sizeLog.clear();
    ShowWindow(w, SW_SHOWNORMAL);
    // The comparison is exact: showing the window changes neither its size nor its place, so no
    // SIZE or MOVE entry is expected.
    std::vector<std::string> shown = {"SHOWWINDOW 1", "POSCHANGING", "POSCHANGED", "NCACTIVATE 1", "ACTIVATE 1", "SETFOCUS"};
    EXPECT_EQ(g_sizeLog, shown);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);

    g_sizeLog.clear();
    ShowWindow(w, SW_MAXIMIZE);
    ASSERT_FALSE(g_sizeLog.empty());
    EXPECT_TRUE(IsZoomed(w));
    bool maximizedSize = false;
    // Matches by prefix because the maximised client size depends on the screen.
    for (const auto& e : g_sizeLog) maximizedSize |= e.rfind("SIZE 2 ", 0) == 0;
    EXPECT_TRUE(maximizedSize);
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    g_sizeLog.clear();
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    GetWindowRect(w, &r);
    // The rectangle from before the maximising comes back: left 10 and the width 150 set by the
    // minimum.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 150);
    WINDOWPLACEMENT wp{};
    // The structure's length must be filled in before the call.
    wp.length = sizeof(wp);
    GetWindowPlacement(w, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

    g_sizeLog.clear();
    SetWindowPos(w, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(g_sizeLog, (std::vector<std::string>{"POSCHANGING", "POSCHANGED", "MOVE"}));
    g_sizeLog.clear();
    HDWP d = BeginDeferWindowPos(1);
    // Each deferral may return a new handle, so the result replaces d before EndDeferWindowPos
    // applies the batch.
    d = DeferWindowPos(d, w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EndDeferWindowPos(d);
    GetClientRect(w, &client);
    // 300 x 200 is the outer size while WM_SIZE reports the client area, so the expected text is
    // built from GetClientRect. The 0 stands for restored.
    EXPECT_EQ(g_sizeLog.back(), "SIZE 0 " + std::to_string(client.right) + "x" + std::to_string(client.bottom));

    // A second window takes activation; focus follows.
    HWND other = CreateWindowEx(0, "WatchClass", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    g_sizeLog.clear();
    ShowWindow(other, SW_SHOW);
    // Only w is watched, so the log shows the losing side: the frame, the activation and then the
    // focus. The messages of the other window are not in it.
    EXPECT_EQ(g_sizeLog, (std::vector<std::string>{"NCACTIVATE 0", "ACTIVATE 0", "KILLFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), other);
    g_sizeLog.clear();
    // Giving the focus to a window that is not active activates it first, so the activation
    // entries precede SETFOCUS.
    SetFocus(w);
    EXPECT_EQ(g_sizeLog, (std::vector<std::string>{"NCACTIVATE 1", "ACTIVATE 1", "SETFOCUS"}));
    SetCapture(w);
    EXPECT_EQ(GetCapture(), w);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    RECT clip{0, 0, 50, 50};
    ClipCursor(&clip);
    SetCursorPos(500, 20);
    POINT cursor;
    GetCursorPos(&cursor);
    // The right edge of the clip is exclusive, so x = 500 is held at 49.
    EXPECT_EQ(cursor.x, 49);
    // The clip belongs to the whole desktop, not to the window, so it is lifted before the test
    // ends.
    ClipCursor(nullptr);
    g_watch = nullptr;
    DestroyWindow(other);
    DestroyWindow(w);
    EXPECT_EQ(GetFocus(), nullptr);
}

// A window made maximised or minimised is shown only with WS_VISIBLE: a main
// window made maximised stays hidden until the program shows it, and a menu
// set meanwhile does not show or hide it on screen.
int g_showMessages = 0;
// Counts for each window of its class without needing a handle, because the messages of interest
// are sent while CreateWindowEx is still running.
LRESULT CALLBACK countShowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SHOWWINDOW) ++g_showMessages;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(UserWindows, MadeMaximisedOrMinimisedIsShownOnlyWithVisibleStyle) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = countShowProc;
    wc.lpszClassName = "CountShowClass";
    ATOM counting = RegisterClassEx(&wc);
    ASSERT_NE(counting, 0);
    struct Case {
        DWORD style;
        bool visible, zoomed, iconic;
        int showMessages;
    };
    // The zoomed or iconic state is there with or without WS_VISIBLE, but WM_SHOWWINDOW is
    // expected once with it and not at all without.
    const Case cases[] = {
        {WS_MAXIMIZE, false, true, false, 0},
        {WS_MINIMIZE, false, false, true, 0},
        {WS_MAXIMIZE | WS_VISIBLE, true, true, false, 1},
        {WS_MINIMIZE | WS_VISIBLE, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Reset before the creation, since that is when the counted messages arrive.
        g_showMessages = 0;
        HWND w = CreateWindowEx(0, "CountShowClass", "State", WS_OVERLAPPEDWINDOW | c.style, 10, 10, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(bool(IsWindowVisible(w)), c.visible);
        EXPECT_EQ(bool(IsZoomed(w)), c.zoomed);
        EXPECT_EQ(bool(IsIconic(w)), c.iconic);
        EXPECT_EQ(g_showMessages, c.showMessages);
        HMENU menu = CreateMenu();
        AppendMenu(menu, MF_STRING, 1, "&File");
        SetMenu(w, menu);
        EXPECT_EQ(bool(IsWindowVisible(w)), c.visible);
        // The same count as before the menu was set: SetMenu may redo the frame but must not send
        // another WM_SHOWWINDOW.
        EXPECT_EQ(g_showMessages, c.showMessages);
        ShowWindow(w, SW_SHOW);
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(bool(IsZoomed(w)), c.zoomed);
        DestroyWindow(w);
    }
    // Works only after the last window of the class is destroyed.
    UnregisterClass("CountShowClass", nullptr);
}

TEST_F(UserWindows, ClipboardDelayedRenderingAndDroppedFiles) {
    HWND w = CreateWindowEx(WS_EX_ACCEPTFILES, "WatchClass", "Clip", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    g_watch = w;
    UINT format = RegisterClipboardFormat("Orvantix Image");
    EXPECT_EQ(RegisterClipboardFormat("ORVANTIX IMAGE"), format);
    char name[64];
    GetClipboardFormatName(format, name, sizeof(name));
    EXPECT_STREQ(name, "Orvantix Image");
    ASSERT_TRUE(OpenClipboard(w));
    EXPECT_TRUE(EmptyClipboard());
    // Null data only promises the format. The promise falls to w, which became the owner by
    // opening the clipboard and emptying it.
    SetClipboardData(format, nullptr);  // rendered when asked for
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_EQ(GetClipboardOwner(), w);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Asking for the data is what sends WM_RENDERFORMAT to w; watchProc supplies the memory before
    // this call returns.
    HANDLE data = GetClipboardData(format);
    ASSERT_TRUE(data);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "late!");
    GlobalUnlock(data);
    EXPECT_EQ(EnumClipboardFormats(0), format);
    CloseClipboard();
    // One entry only, so neither the availability check nor the closing asked for the data early.
    EXPECT_EQ(g_sizeLog, std::vector<std::string>{"RENDERFORMAT " + std::to_string(format)});

    g_sizeLog.clear();
    const char* files[] = {"/data/cells.tif", "/data/nuclei.tif"};
    EXPECT_TRUE(winDropFiles(w, files, 2, {12, 34}));
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    // The log is compared after the loop has dispatched what was waiting. The point is the one
    // passed in, in client coordinates.
    EXPECT_EQ(g_sizeLog, std::vector<std::string>{"DROP 2 /data/cells.tif /data/nuclei.tif at 12,34"});
    DragAcceptFiles(w, FALSE);
    // Once the window stops accepting files, the same drop is refused.
    EXPECT_FALSE(winDropFiles(w, files, 2, {0, 0}));
    g_watch = nullptr;
    DestroyWindow(w);
}

}  // namespace

namespace {

// Shared by the paint tests and not cleared by a fixture, so each expected list depends on the
// clear() calls before it.
std::vector<std::string> g_paint;

LRESULT CALLBACK paintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) g_paint.push_back("ERASEBKGND");
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint empties the update area; without it the window would go on asking for
        // WM_PAINT. rcPaint is the box around all that was invalid.
        HDC dc = BeginPaint(hwnd, &ps);
        g_paint.push_back("PAINT " + std::to_string(ps.rcPaint.left) + "," + std::to_string(ps.rcPaint.top) + "," +
                          std::to_string(ps.rcPaint.right) + "," + std::to_string(ps.rcPaint.bottom) +
                          (dc ? "" : " nodc"));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(UserPaint, UpdateAreasEraseAndOwnDC) {
    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = paintProc;
    wc.lpszClassName = "PaintClass";
    // A system colour is passed as its index plus one, so that index 0 differs from no brush at
    // all.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    ASSERT_TRUE(RegisterClass(&wc));
    HWND w = CreateWindowEx(0, "PaintClass", "Paint", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    // Sends WM_PAINT straight to the procedure without the queue, and only if there is something
    // to paint.
    UpdateWindow(w);
    EXPECT_EQ(g_paint, (std::vector<std::string>{"ERASEBKGND", "PAINT 0,0,100,80"}));
    g_paint.clear();
    UpdateWindow(w);
    EXPECT_TRUE(g_paint.empty());  // nothing left to paint

    RECT a{10, 10, 20, 20};
    RECT b{30, 5, 40, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    // The box around both rectangles: left 10 and bottom 20 come from a, top 5 and right 40 from
    // b.
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 40);
    MSG m;
    // Taking WM_PAINT from the queue does not empty the update area; only painting in the dispatch
    // does, so the later peek finds nothing.
    ASSERT_TRUE(PeekMessage(&m, w, WM_PAINT, WM_PAINT, PM_REMOVE));
    DispatchMessage(&m);
    EXPECT_EQ(g_paint, (std::vector<std::string>{"PAINT 10,5,40,20"}));
    EXPECT_FALSE(PeekMessage(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // One DC for the window's life.
    HDC first = GetDC(w);
    ReleaseDC(w, first);
    HDC second = GetDC(w);
    // CS_OWNDC gives the window a private DC, so releasing it and asking again returns the same
    // handle.
    EXPECT_EQ(first, second);
    EXPECT_EQ(WindowFromDC(second), w);
    ReleaseDC(w, second);
    DestroyWindow(w);
}

// The message a loop dispatches, in the loop's own storage (as a
// framework's current message is), which a loop run inside the dispatch
// (a modal dialog's) fills again.
MSG g_loopMessage;

// WM_USER plays the part of a command that opens a dialog: it runs a full loop and then
// invalidates the window again. The loop ends because paintProc empties the update area; other
// messages go to paintProc directly.
LRESULT CALLBACK nestedLoopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) {
        InvalidateRect(hwnd, nullptr, FALSE);
        while (PeekMessage(&g_loopMessage, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&g_loopMessage);
        // What the user chose inside changes what the window shows.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return paintProc(hwnd, msg, wParam, lParam);
}

TEST(UserPaint, ALoopInsideADispatchLeavesTheUpdateAreaMadeAfterItAlone) {
    WNDCLASS wc{};
    wc.lpfnWndProc = nestedLoopProc;
    wc.lpszClassName = "NestedLoopPaintClass";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND w = CreateWindowEx(0, "NestedLoopPaintClass", "Nested", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr,
                            nullptr, nullptr, nullptr);
    UpdateWindow(w);
    g_paint.clear();
    PostMessage(w, WM_USER, 0, 0);
    // Fetched into g_loopMessage on purpose: the inner loop overwrites it with its WM_PAINT while
    // the outer dispatch is still using it.
    ASSERT_TRUE(PeekMessage(&g_loopMessage, w, WM_USER, WM_USER, PM_REMOVE));
    DispatchMessage(&g_loopMessage);
    EXPECT_EQ(g_paint, (std::vector<std::string>{"PAINT 0,0,60,40"})) << "painted inside";
    RECT update{};
    // After the dispatch g_loopMessage no longer holds the WM_USER it started with. The area
    // invalidated after the inner loop must still be pending and not be taken as painted.
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE)) << "the area made after the inner loop waits for its paint";
    UpdateWindow(w);
    // The second entry is the paint of that later area, so neither invalidation is lost.
    EXPECT_EQ(g_paint, (std::vector<std::string>{"PAINT 0,0,60,40", "PAINT 0,0,60,40"}));
    DestroyWindow(w);
}

}  // namespace
