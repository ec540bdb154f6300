// Tool tips a window enables for itself: its mouse moves show the tool its
// OnToolHitTest reports, with the text the tool's window gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "afx/wnd.h"
#include "orvtest/orvtest.h"

namespace {

// A control that reports itself as the tool, its parent giving the text.
class ToolWindow : public CWnd {
public:
    INT_PTR OnToolHitTest(CPoint, TOOLINFO* info) const override {
        if (info) {
            info->hwnd = ::GetParent(m_hWnd);
            info->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
            info->uFlags |= TTF_IDISHWND;
            info->lpszText = LPSTR_TEXTCALLBACK;
        }
        return 7;
    }
};

// The owner answers through its message map, for the command ids, as the
// tool bars do: the tool that is a window reaches it all the same.
class OwnerWindow : public CWnd {
public:
    int asked = 0;

protected:
    afx_msg BOOL OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
        ++asked;
        std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(header)->szText, "Overlay");
        *result = 0;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerWindow, CWnd)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &OwnerWindow::OnToolTipText)
END_MESSAGE_MAP()

struct Windows {
    OwnerWindow owner;
    ToolWindow tool;
    Windows() {
        EXPECT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300,
                                   120, nullptr, nullptr));
        EXPECT_TRUE(tool.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 40), &owner, 5));
    }
    ~Windows() { owner.DestroyWindow(); }
    void move(CWnd& over, int x, int y) { over.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
};

HWND shownTip() {
    HWND tip = ::FindWindow(TOOLTIPS_CLASS, "Overlay");
    return tip && ::IsWindowVisible(tip) ? tip : nullptr;
}

TEST(ToolTips, AMoveOverTheWindowShowsItsToolsText) {
    Windows w;
    w.move(w.tool, 20, 10);
    EXPECT_EQ(shownTip(), nullptr) << "not enabled";
    EXPECT_EQ(w.owner.asked, 0);

    ASSERT_TRUE(w.tool.EnableToolTips());
    w.move(w.tool, 20, 10);
    HWND tip = shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(w.owner.asked, 1) << "the text is asked of the tool's window";
    // Rendered: the tip's text on the info colour, below the cursor.
    std::filesystem::path dir = orvtest::binDir() / "test-artefacts";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "afx_tool_tip.png").string();
    ::UpdateWindow(tip);
    ASSERT_TRUE(winRenderWindowToImage(tip, png.c_str()));
    HDC dc = ::GetDC(tip);
    RECT r{};
    ::GetClientRect(tip, &r);
    int text = 0, background = 0;
    for (int x = 1; x < r.right - 1; ++x)
        for (int y = 1; y < r.bottom - 1; ++y) {
            const COLORREF c = ::GetPixel(dc, x, y);
            text += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;  // the text, black or near it
            background += c == ::GetSysColor(COLOR_INFOBK);
        }
    ::ReleaseDC(tip, dc);
    EXPECT_GT(text, 20) << "the text is drawn";
    EXPECT_GT(background, text);

    w.move(w.owner, 200, 60);
    EXPECT_EQ(shownTip(), nullptr) << "leaving the tool hides the tip";
    w.move(w.tool, 30, 12);
    EXPECT_NE(shownTip(), nullptr) << "coming back shows it again";

    // A disabled control's mouse goes to its parent: the tip shows all the same.
    w.move(w.owner, 200, 60);
    w.tool.EnableWindow(FALSE);
    w.move(w.owner, 10 + 30, 10 + 12);
    EXPECT_NE(shownTip(), nullptr) << "over the disabled tool";
    w.move(w.owner, 200, 60);
    EXPECT_EQ(shownTip(), nullptr);

    ASSERT_TRUE(w.tool.EnableToolTips(FALSE));
    EXPECT_EQ(::FindWindow(TOOLTIPS_CLASS, nullptr), nullptr) << "switched off: the control is gone";
}

TEST(ToolTips, TheControlEndsWithItsWindow) {
    {
        Windows w;
        ASSERT_TRUE(w.tool.EnableToolTips());
        w.move(w.tool, 20, 10);
        EXPECT_NE(shownTip(), nullptr);
    }
    EXPECT_EQ(::FindWindow(TOOLTIPS_CLASS, nullptr), nullptr);
}

}  // namespace
