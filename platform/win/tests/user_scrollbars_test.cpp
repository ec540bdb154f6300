// A window's own scroll bars: drawn in its frame, and a press of the left
// button on them scrolls by lines and pages or drags the thumb.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sstream>
#include <string>

namespace {

// Drives scroll bars with mouse and scroll messages and reads the result back as the top row or
// first visible line; one test also renders the window and checks single pixels. The fixture fills
// a list box with 60 rows inside a popup host and works out where the bar lies on the screen, and
// the list tests aim their presses from those figures. The edit control's test builds its own
// windows. Destroying the host also destroys the control in it.
class WindowScrollBars : public ::testing::Test {
protected:
    void SetUp() override {
        host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 50, 60, 300, 300, nullptr, nullptr, nullptr, nullptr);
        list = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 10, 10, 150, 200, host,
                              nullptr, nullptr, nullptr);
        for (int i = 0; i < 60; ++i) {
            std::string text = "Row " + std::to_string(i);
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        GetWindowRect(list, &frame);
        GetClientRect(list, &client);
        POINT origin{0, 0};
        ClientToScreen(list, &origin);
        // The client area leaves the bar out, so the bar begins where the client area ends.
        barLeft = origin.x + client.right;
        barTop = origin.y;
        arrow = GetSystemMetrics(SM_CYVSCROLL);
        // Integer division counts whole rows only: a client height of 198 with 16-pixel items
        // gives 12.
        rows = static_cast<int>(client.bottom / SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    }
    void TearDown() override { DestroyWindow(host); }
    // WM_NCLBUTTONDOWN takes screen coordinates, and the hit code says that the vertical bar was
    // pressed. Being sent, it returns only once the press has been handled, so top can be read
    // right after.
    void press(int x, int y) {
        SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, y));
    }
    int top() const { return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
    HWND host = nullptr, list = nullptr;
    RECT frame{}, client{};
    int barLeft = 0, barTop = 0, arrow = 0, rows = 0;
};

TEST_F(WindowScrollBars, ArrowsTrackAndThumbScroll) {
    ASSERT_EQ(top(), 0);
    const int x = barLeft + 8;
    press(x, barTop + client.bottom - arrow / 2);  // the lower arrow
    EXPECT_EQ(top(), 1);
    press(x, barTop + arrow / 2);  // the upper arrow
    EXPECT_EQ(top(), 0);
    // With the list at its start the thumb is at the top, so a point just above the lower arrow
    // hits the track and scrolls one page, that is, rows lines.
    press(x, barTop + client.bottom - arrow - 4);  // the track below the thumb
    EXPECT_EQ(top(), rows);
    // The page down has moved the thumb away from the upper arrow, which leaves track at this
    // point.
    press(x, barTop + arrow + 2);  // above it
    EXPECT_EQ(top(), 0);

    // The thumb dragged to the end of the track: the last page.
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &si);
    ASSERT_EQ(si.nMax, 59);
    // The drag is queued before the press because the press itself reads these messages until the
    // button comes up. They use client coordinates, where client.right + 8 is the same column as
    // x.
    PostMessage(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right + 8, client.bottom / 2));
    // Ends 40 pixels below the client area, so the position must stop at the last page instead of
    // running past it.
    PostMessage(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right + 8, client.bottom + 40));
    PostMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(client.right + 8, client.bottom + 40));
    press(x, barTop + arrow + 3);  // on the thumb
    // The last page starts at 60 minus the visible rows: with 12 rows visible, at 48.
    EXPECT_EQ(top(), 60 - rows);
    // The mouse capture must be released once the drag ends.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowScrollBars, BarsAreDrawnInTheFrame) {
    // Moves the thumb off the top; otherwise there would be no track above it to sample.
    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    const auto png = orvtest::tempDir() / "bars.png";
    ASSERT_TRUE(winRenderWindowToImage(host, png.c_str()));
    // In the host's picture: the arrow buttons in the face colour, the
    // track checkered white above the thumb (now a page down) and below it.
    POINT hostOrigin{0, 0};
    ClientToScreen(host, &hostOrigin);
    // Subtracting the host's origin turns screen positions into positions in the host's picture.
    const int x = barLeft - hostOrigin.x + 3, y = barTop - hostOrigin.y;
    std::ostringstream points;
    // The order matters, as the script prints one line per point and the checks go by position:
    // first the two arrow buttons, then a pair of neighbouring pixels above the thumb and another
    // below it.
    points << x << "," << y + 3 << " " << x << "," << y + client.bottom - 3 << " ";
    for (int row : {y + arrow + 1, y + static_cast<int>(client.bottom) - arrow - 2})
        points << x << "," << row << " " << x + 1 << "," << row << " ";
    const auto read = orvtest::runTool(orvtest::kPython, {"-c",
                                                          "import sys\nfrom PIL import Image\n"
                                                          "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                                          "for p in sys.argv[2].split():\n"
                                                          "    print('%d %d %d' % im.getpixel(tuple(map(int, p.split(',')))))\n",
                                                          png.string(), points.str()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // Must give the same form as the script's output, "r g b" and a line break.
    auto text = [](COLORREF c) {
        return std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " + std::to_string(GetBValue(c)) + "\n";
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE), white = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Neighbouring pixels of the pattern alternate between the two colours; which comes first
    // depends on where the sample falls, so both orders are accepted.
    std::string checkered = text(face) + text(white), shifted = text(white) + text(face);
    EXPECT_EQ(read.out.substr(0, 2 * text(face).size()), text(face) + text(face)) << points.str();
    std::string rest = read.out.substr(2 * text(face).size());
    // Each pair should hold one line of each colour, so the two halves are equally long and
    // cutting in the middle separates them.
    std::string above = rest.substr(0, rest.size() / 2), below = rest.substr(rest.size() / 2);
    EXPECT_TRUE(above == checkered || above == shifted) << above;
    EXPECT_TRUE(below == checkered || below == shifted) << below;
}

}  // namespace

namespace {

TEST(EditScrollBar, ShowsTheLinesAndScrollsThem) {
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowEx(0, "Edit", "one\r\ntwo", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 200,
                               120, host, nullptr, nullptr, nullptr);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    // Two lines fit: the bar stays, disabled.
    EXPECT_TRUE(GetWindowLongPtr(edit, GWL_STYLE) & WS_VSCROLL);
    // With both lines in view there is nowhere to scroll, so the first visible line must stay 0.
    SendMessage(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    std::string text;
    for (int i = 0; i < 50; ++i) text += "line " + std::to_string(i) + "\r\n";
    SetWindowText(edit, text.c_str());
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(edit, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 50);  // 51 lines, the last one empty
    // A page of more than one line is needed for the next check to tell a page from a single line.
    ASSERT_GT(si.nPage, 1u);
    SendMessage(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(si.nPage));
    SendMessage(edit, WM_VSCROLL, SB_BOTTOM, 0);
    // At the bottom the last page is in view: with a page of 7 lines the first visible one is 51 -
    // 7 = 44.
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), static_cast<LRESULT>(51 - si.nPage));
    DestroyWindow(host);
}

}  // namespace
