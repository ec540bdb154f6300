// Moving bars with the mouse: grippers and borders in the non-client area,
// dragging a bar by its gripper to another side or off every side, the
// floating frame's caption, double clicks, Ctrl and cancelling.
#include <filesystem>

#include "bars_fixture.h"

namespace {

using namespace barstest;

// The gripper's room (gap, raised bar, gap) ahead of a docked bar's items.
constexpr int kGripperRoom = 7;

CRect screenRect(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

// A mouse message at a screen point, in the client coordinates of `wnd`.
LPARAM at(CWnd& wnd, CPoint screen) {
    wnd.ScreenToClient(&screen);
    return MAKELPARAM(screen.x, screen.y);
}

class BarsDrag : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        frame = NewFrame(CBRS_GRIPPER);
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        CRect top = screenRect(*frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
        CRect bottom = screenRect(*frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
        middleY = (top.bottom + bottom.top) / 2;
        bottomEdge = bottom.top;
    }

    // Where the bar is grabbed: on its gripper (left of a row, on top of a
    // column), or on its floating frame's caption.
    static CPoint Gripper(CControlBar& bar) {
        CRect r = screenRect(bar);
        return bar.IsHorz() ? CPoint(r.left + 3, r.top + r.Height() / 2) : CPoint(r.left + r.Width() / 2, r.top + 3);
    }
    static CWnd& FloatingFrame(CControlBar& bar) { return *bar.m_pDockBar->GetParent(); }
    static CPoint Caption(CControlBar& bar) {
        CRect r = screenRect(FloatingFrame(bar));
        return CPoint(r.left + 20, r.top + 5);
    }

    // Presses on the gripper, moves to `to` with `keys` held, releases
    // there; then the delayed layout runs at idle.
    void Drag(CControlBar& bar, CPoint to, WPARAM keys = 0) {
        CPoint from = Gripper(bar);
        CPoint half((from.x + to.x) / 2, (from.y + to.y) / 2);
        bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON | keys, at(bar, half));
        bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON | keys, at(bar, to));
        bar.PostMessage(WM_LBUTTONUP, keys, at(bar, to));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, at(bar, from));
        Idle();
    }
    static UINT Side(CControlBar& bar) { return bar.m_pDockBar ? UINT(bar.m_pDockBar->GetDlgCtrlID()) : 0; }

    BarFrame* frame = nullptr;
    CRect client;     // the frame's client area on the screen
    int middleY = 0;  // between the top and the bottom bars
    int bottomEdge = 0;
};

TEST_F(BarsDrag, GripperAndBordersLieInTheNonClientArea) {
    CToolBar& bar = frame->m_bars[0];
    struct Case {
        const char* where;
        void (*place)(BarFrame&, CToolBar&);
        CSize clientOffset;  // of the client area from the window's corner
    };
    const Case cases[] = {
        {"top", [](BarFrame&, CToolBar&) {}, CSize(4 + kGripperRoom, 2)},
        {"left", [](BarFrame& f, CToolBar& b) { f.DockControlBar(&b, AFX_IDW_DOCKBAR_LEFT); },
         CSize(4, 2 + kGripperRoom)},
        {"floating", [](BarFrame& f, CToolBar& b) { f.FloatControlBar(&b, CPoint(300, 300)); }, CSize(4, 2)},
    };
    for (const Case& c : cases) {
        c.place(*frame, bar);
        frame->RecalcLayout();
        CRect window = screenRect(bar);
        CPoint origin(0, 0);
        bar.ClientToScreen(&origin);
        EXPECT_EQ(origin - window.TopLeft(), c.clientOffset) << c.where;
        // The items start at the client's corner, after the gripper.
        CRect first;
        bar.GetItemRect(0, &first);
        EXPECT_EQ(first.TopLeft(), CPoint(0, 0)) << c.where;
    }

    // Painted: the raised gripper and the border line below the bar.
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    frame->UpdateWindow();
    CRect window = screenRect(bar);
    HDC dc = ::GetWindowDC(bar.m_hWnd);
    EXPECT_EQ(::GetPixel(dc, 2, window.Height() / 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(::GetPixel(dc, 4, window.Height() / 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(::GetPixel(dc, window.Width() / 2, window.Height() - 1), ::GetSysColor(COLOR_BTNSHADOW));
    ::ReleaseDC(bar.m_hWnd, dc);

    std::filesystem::path dir = orvtest::binDir() / "test-artefacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(winRenderWindowToImage(frame->m_hWnd, (dir / "afx_docked_bars.png").string().c_str()));
}

TEST_F(BarsDrag, DroppedBarDocksWhereItsOutlineMeetsASideElseFloats) {
    struct Case {
        const char* where;
        CPoint to;
        WPARAM keys;
        UINT side;  // 0: floats
    };
    const Case cases[] = {
        {"left edge", CPoint(client.left + 2, middleY), 0, AFX_IDW_DOCKBAR_LEFT},
        {"right edge", CPoint(client.right - 2, middleY), 0, AFX_IDW_DOCKBAR_RIGHT},
        {"bottom edge", CPoint(client.CenterPoint().x, bottomEdge - 2), 0, AFX_IDW_DOCKBAR_BOTTOM},
        {"middle", CPoint(client.CenterPoint().x, middleY), 0, 0},
        {"right edge with Ctrl", CPoint(client.right - 2, middleY), MK_CONTROL, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        CToolBar& bar = frame->m_bars[i++];
        CPoint from = Gripper(bar);
        CRect before = screenRect(bar);
        Drag(bar, c.to, c.keys);
        EXPECT_EQ(bar.IsFloating(), c.side == 0) << c.where;
        if (c.side) {
            EXPECT_EQ(Side(bar), c.side) << c.where;
            // Upright on a side of its own, under the point where it was dropped.
            BOOL upright = c.side == AFX_IDW_DOCKBAR_LEFT || c.side == AFX_IDW_DOCKBAR_RIGHT;
            CRect now = screenRect(bar);
            EXPECT_EQ(now.Height() > now.Width(), upright) << c.where;
            EXPECT_TRUE(now.PtInRect(c.to)) << c.where << ": " << text(now);
        } else {
            // The bar moved with the pointer.
            EXPECT_EQ(screenRect(bar).TopLeft(), before.TopLeft() + (c.to - from)) << c.where;
            EXPECT_TRUE(FloatingFrame(bar).IsWindowVisible()) << c.where;
        }
    }
}

TEST_F(BarsDrag, BarJoinsAnotherRowOfItsSide) {
    CToolBar& first = frame->m_bars[0];
    CToolBar& second = frame->m_bars[1];
    auto* top = static_cast<CDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    CRect row = screenRect(first);
    CRect before = screenRect(second);
    ASSERT_GT(before.top, row.top);
    CPoint grab = Gripper(second);
    Drag(second, CPoint(row.right + 40, grab.y - (before.top - row.top)));
    EXPECT_EQ(Side(second), UINT(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(top->FindBar(&second), top->FindBar(&first) + 1);  // same row, after it
    CRect now = screenRect(second);
    EXPECT_EQ(now.top, row.top);
    EXPECT_GE(now.left, row.right);
}

TEST_F(BarsDrag, DockingIsLimitedToTheBarsSides) {
    CToolBar& bar = frame->m_bars[0];
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    Drag(bar, CPoint(client.left + 2, middleY));
    EXPECT_TRUE(bar.IsFloating());
    // Dragged back to the top by its frame's caption, it docks there.
    CPoint grab = Caption(bar);
    CWnd& floating = FloatingFrame(bar);
    CPoint to(client.CenterPoint().x, client.top + 5);
    bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(bar, to));
    bar.PostMessage(WM_LBUTTONUP, 0, at(bar, to));
    floating.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(grab.x, grab.y));
    Idle();
    EXPECT_EQ(Side(bar), UINT(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(BarsDrag, EscapeRightButtonAndClicksLeaveTheBar) {
    CToolBar& bar = frame->m_bars[0];
    const CRect before = screenRect(bar);
    const CPoint from = Gripper(bar);
    const CPoint away(client.CenterPoint().x, middleY);
    struct Case {
        const char* what;
        UINT message;  // ends the drag
        WPARAM wParam;
        CPoint move;
    };
    const Case cases[] = {
        {"escape", WM_KEYDOWN, VK_ESCAPE, away},
        {"right button", WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, away},
        {"click", WM_LBUTTONUP, 0, from + CPoint(1, 1)},
    };
    for (const Case& c : cases) {
        bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(bar, c.move));
        bar.PostMessage(c.message, c.wParam, at(bar, c.move));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(bar, from));
        drainQueue();
        Idle();
        EXPECT_FALSE(bar.IsFloating()) << c.what;
        EXPECT_TRUE(screenRect(bar) == before) << c.what << ": " << text(screenRect(bar));
        EXPECT_EQ(::GetCapture(), nullptr) << c.what;
    }
    // A press on a button is the button's, not a drag.
    CRect button;
    bar.GetItemRect(0, &button);
    bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(bar, away));
    bar.PostMessage(WM_LBUTTONUP, 0, at(bar, away));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
    drainQueue();
    Idle();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(screenRect(bar) == before);
}

TEST_F(BarsDrag, ClosingTheFrameEndsTheDrag) {
    CToolBar& bar = frame->m_bars[0];
    bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, at(bar, CPoint(client.CenterPoint().x, middleY)));
    frame->PostMessage(WM_CLOSE);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(bar, Gripper(bar)));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);  // the frame and its bars are gone
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(BarsDrag, DoubleClicksFloatAndDockBack) {
    CToolBar& bar = frame->m_bars[2];
    auto* top = static_cast<CDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    const int index = top->FindBar(&bar);
    const CRect docked = frame->Place(bar);
    const CRect before = screenRect(bar);

    // The gripper floats the bar where it is.
    CPoint grip = Gripper(bar);
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(bar, grip));
    Idle();
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_EQ(screenRect(FloatingFrame(bar)).TopLeft(), before.TopLeft());
    EXPECT_EQ(top->FindPlaceholder(UINT(bar.GetDlgCtrlID())), index);

    // The caption docks it back into its place.
    frame->FloatControlBar(&bar, CPoint(250, 350));
    CPoint caption = Caption(bar);
    FloatingFrame(bar).SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.x, caption.y));
    Idle();
    ASSERT_FALSE(bar.IsFloating());
    EXPECT_EQ(top->FindBar(&bar), index);
    EXPECT_TRUE(frame->Place(bar) == docked) << text(frame->Place(bar)) << " was " << text(docked);

    // Floated again, it goes where it floated last.
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(bar, Gripper(bar)));
    Idle();
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_EQ(screenRect(FloatingFrame(bar)).TopLeft(), CPoint(250, 350));

    // A bar docked on another side goes back to that side.
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(bar, Gripper(bar)));
    Idle();
    ASSERT_TRUE(bar.IsFloating());
    caption = Caption(bar);
    FloatingFrame(bar).SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.x, caption.y));
    Idle();
    EXPECT_EQ(Side(bar), UINT(AFX_IDW_DOCKBAR_RIGHT));
}

}  // namespace
