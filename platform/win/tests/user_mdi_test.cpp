// An MDI frame with three children: activation, next, maximise and close,
// with the active child as the client reports it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HWND g_client = nullptr;
std::vector<std::string> g_activations;

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 0), 5000};
        g_client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDIClient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                  0, 0, hwnd, nullptr, nullptr, &ccs);
        return 0;
    }
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

LRESULT CALLBACK childProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MDIACTIVATE) {
        char title[32];
        GetWindowText(hwnd, title, sizeof(title));
        bool activated = reinterpret_cast<HWND>(lParam) == hwnd;
        g_activations.push_back(std::string(title) + (activated ? "+" : "-"));
    }
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

HWND active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessage(g_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
}

HWND createChild(const char* title) {
    MDICREATESTRUCT mcs{"MdiTestChild", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    return reinterpret_cast<HWND>(SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// The frame with its client; the window classes are registered once.
HWND createFrame(HMENU bar) {
    static const bool registered = [] {
        WNDCLASS frame{};
        frame.lpfnWndProc = frameProc;
        frame.lpszClassName = "MdiTestFrame";
        WNDCLASS child{};
        child.lpfnWndProc = childProc;
        child.lpszClassName = "MdiTestChild";
        child.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        return RegisterClass(&frame) && RegisterClass(&child);
    }();
    if (!registered) return nullptr;
    return CreateWindowEx(0, "MdiTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, bar,
                          nullptr, nullptr);
}

// The colour of a child's caption, a few pixels inside its frame.
COLORREF captionColour(HWND child) {
    HDC dc = GetWindowDC(child);
    const int inside = GetSystemMetrics(SM_CXFRAME) + 4;
    COLORREF colour = GetPixel(dc, inside, inside);
    ReleaseDC(child, dc);
    return colour;
}

TEST(UserMdi, ActivateNextMaximiseClose) {
    HMENU bar = CreateMenu();
    HMENU windowMenu = CreatePopupMenu();
    AppendMenu(windowMenu, MF_STRING, 900, "&Cascade");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), "&Window");
    HWND main = createFrame(bar);
    ASSERT_TRUE(g_client);
    RECT clientArea;
    GetClientRect(main, &clientArea);
    RECT mdiArea;
    GetClientRect(g_client, &mdiArea);
    EXPECT_EQ(mdiArea.right + 4, clientArea.right);  // the client edge takes 2 pixels a side

    HWND c1 = createChild("one");
    HWND c2 = createChild("two");
    HWND c3 = createChild("three");
    ASSERT_TRUE(c1 && c2 && c3);
    EXPECT_EQ(active(), c3);
    EXPECT_EQ(GetDlgCtrlID(c1), 5000);
    EXPECT_EQ(GetDlgCtrlID(c3), 5002);
    std::vector<std::string> created = {"one+", "one-", "two+", "two-", "three+"};
    EXPECT_EQ(g_activations, created);

    g_activations.clear();
    SendMessage(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c1), 0);
    EXPECT_EQ(active(), c1);
    EXPECT_EQ(GetFocus(), c1);
    std::vector<std::string> switched = {"three-", "one+"};
    EXPECT_EQ(g_activations, switched);
    EXPECT_EQ(GetWindow(g_client, GW_CHILD), c1);  // the active child is on top

    // Next: the child under the active one; the active one goes to the bottom.
    SendMessage(g_client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(active(), c3);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), nullptr);

    SendMessage(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(c3), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(active(&maximized), c3);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(IsZoomed(c3));
    RECT inner;
    GetClientRect(c3, &inner);
    EXPECT_EQ(inner.right, mdiArea.right);
    EXPECT_EQ(inner.bottom, mdiArea.bottom);

    // Activating another child while maximised moves the maximised state.
    SendMessage(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c2), 0);
    EXPECT_TRUE(IsZoomed(c2));
    EXPECT_FALSE(IsZoomed(c3));

    // The window menu lists the children and checks the active one.
    HMENU wm = GetSubMenu(GetMenu(main), 0);
    EXPECT_EQ(GetMenuItemCount(wm), 5);  // Cascade, separator, three children
    EXPECT_EQ(GetMenuState(wm, 5001, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    // Closing the active child through its system command.
    SendMessage(c2, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(c2));
    HWND now = active(&maximized);
    EXPECT_EQ(now, c3);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(GetMenuItemCount(wm), 4);

    SendMessage(g_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(c3), 0);
    EXPECT_FALSE(IsZoomed(c3));
    SendMessage(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c3), 0);
    EXPECT_EQ(active(), c1);
    SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT tiled;
    GetClientRect(c1, &tiled);
    EXPECT_GT(tiled.right, 0);
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(c1));
    EXPECT_FALSE(IsWindow(g_client));
}

// Only the active child's caption is drawn active, also when it is
// minimised; the others are drawn inactive.
TEST(UserMdi, OnlyTheActiveChildsCaptionIsActive) {
    HWND main = createFrame(CreateMenu());
    ASSERT_TRUE(main);
    HWND first = createChild("first");
    HWND second = createChild("second");
    ASSERT_TRUE(first && second);
    const COLORREF activeColour = RGB(0x0A, 0x24, 0x6A), inactiveColour = RGB(0x80, 0x80, 0x80);
    EXPECT_EQ(captionColour(first), inactiveColour);
    EXPECT_EQ(captionColour(second), activeColour);

    SendMessage(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_EQ(captionColour(first), activeColour);
    EXPECT_EQ(captionColour(second), inactiveColour);

    ShowWindow(second, SW_MINIMIZE);
    SendMessage(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second), 0);
    EXPECT_EQ(captionColour(second), activeColour);
    EXPECT_EQ(captionColour(first), inactiveColour);
    DestroyWindow(main);
}

}  // namespace
