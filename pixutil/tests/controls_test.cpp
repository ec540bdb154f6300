// The dialog tool bar and the palette strip on a dialog of the tests'
// resources.
#include <gtest/gtest.h>
#include <pixutil/controls.h>

#include "pixutil_tests_ids.h"
#include "windows_fixture.h"

namespace {

// The last number of each entry is the command the tests ask IsToolButton about. The entry without
// a command, 501, becomes the separator, so command 0 counts as a tool button too.
constexpr tagMODE_TOOLBAR kTools[] = {
    {500, 1, 0, 100},
    {501, 0, 0, 0},  // a separator
    {502, 2, 1, 101},
    {503, 4, 2, 102},
};

class Controls : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_TOOLS, mainWindow()));
        dialog.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        // The dialog goes first, because its parent is the main window that the base fixture
        // provides.
        dialog.DestroyWindow();
        WindowsFixture::TearDown();
    }

    void initToolBar()
    {
        // A failed ASSERT here leaves only this helper, so the calling test would still run on.
        ASSERT_EQ(bar.InitToolBar(kTools, 4, &dialog, IDC_TOOLS_BAR, IDC_TOOLS_PLACEHOLDER, IDB_TOOLS, 3,
                                  CSize(16, 16), CSize(24, 22), 1, ::GetModuleHandle(nullptr)),
                  TRUE);
    }

    // Gives the placeholder a width and height in dialog client pixels.
    void sizePlaceholder(int width, int height)
    {
        dialog.GetDlgItem(IDC_TOOLS_PLACEHOLDER)->SetWindowPos(nullptr, 10, 10, width, height, SWP_NOZORDER);
    }

    // The width and height CenterToolBar needs: the buttons' outline with the
    // first button's offset repeated on the far side.
    CSize neededSize()
    {
        // The buttons must exist, so initToolBar comes first. With a first button at left 2 and a
        // last one ending at 98, the width is 2 + 98 + 1 = 101.
        RECT first{}, last{};
        bar.GetItemRect(0, &first);
        bar.GetItemRect(3, &last);
        return {first.left + last.right + 1, first.top + last.bottom + 1};
    }

    CDialog dialog;
    CBmpxToolBarCtrl bar;
};

TEST_F(Controls, ToolBarEntriesAndSeparators)
{
    // Asked before InitToolBar, when no command is known yet.
    EXPECT_FALSE(bar.IsToolButton(100));
    initToolBar();
    EXPECT_EQ(bar.GetButtonCount(), 4);
    TBBUTTON separator{};
    ASSERT_TRUE(bar.GetButton(1, &separator));
    EXPECT_TRUE(separator.fsStyle & TBSTYLE_SEP);
    for (UINT command : {0u, 100u, 101u, 102u}) EXPECT_TRUE(bar.IsToolButton(command)) << command;
    EXPECT_FALSE(bar.IsToolButton(103));
    // The result is FALSE whether the buttons are switched off or on, so the effect has to be read
    // from IsButtonEnabled.
    EXPECT_FALSE(bar.EnableToolButtons(FALSE));
    EXPECT_FALSE(bar.IsButtonEnabled(101));
    EXPECT_FALSE(bar.EnableToolButtons(TRUE));
    EXPECT_TRUE(bar.IsButtonEnabled(101));
}

TEST_F(Controls, CenteringNeedsRoomBeyondTheButtons)
{
    initToolBar();
    const CSize needed = neededSize();
    // The height has 40 pixels to spare, so only the missing width can make the centering fail.
    sizePlaceholder(needed.cx - 1, needed.cy + 40);  // right - left + 1 == the needed width
    RECT before{};
    bar.GetWindowRect(&before);
    EXPECT_FALSE(bar.CenterToolBar());
    RECT after{};
    bar.GetWindowRect(&after);
    EXPECT_TRUE(::EqualRect(&before, &after));

    sizePlaceholder(needed.cx + 20, needed.cy + 40);
    EXPECT_TRUE(bar.CenterToolBar());
    RECT placed{};
    bar.GetWindowRect(&placed);
    dialog.ScreenToClient(&placed);
    // Half of the 20 spare pixels goes to the left of the bar: 10 + 10 = 20. Above it goes half of
    // 40, which gives a top of 30.
    EXPECT_EQ(placed.left, 10 + (needed.cx + 20 - needed.cx) / 2);
    EXPECT_EQ(placed.top, 10 + (needed.cy + 40 - needed.cy) / 2);
    EXPECT_EQ(placed.right - placed.left, needed.cx);
    EXPECT_EQ(placed.bottom - placed.top, needed.cy);
}

TEST_F(Controls, TheStripOfAGreyPaletteRunsFromBlackToWhite)
{
    HWND placeholder = dialog.GetDlgItem(IDC_LUT_PLACEHOLDER)->m_hWnd;
    ::SetWindowPos(placeholder, nullptr, 10, 60, 256, 20, SWP_NOZORDER);
    // One palette entry for each of the placeholder's 256 columns. The rows read below, 70 and 50,
    // lie inside the strip and above it.
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    CBmpxLutCtrl strip;
    EXPECT_TRUE(strip.Init(placeholder));
    EXPECT_TRUE(strip.SetPalette(grey));
    HDC dc = ::GetDC(dialog.m_hWnd);
    EXPECT_TRUE(strip.DrawLUT(dc));
    // Starts below every channel value, so that a first pixel of 0 passes the comparison.
    int previous = -1;
    for (int x = 10; x < 10 + 256; ++x) {
        const COLORREF c = ::GetPixel(dc, x, 70);
        ASSERT_EQ(GetRValue(c), GetBValue(c)) << x;
        ASSERT_GE(int(GetRValue(c)), previous) << x;
        previous = GetRValue(c);
    }
    EXPECT_EQ(GetRValue(::GetPixel(dc, 10, 70)), 0);
    // The source rectangle ends one short of the bitmap's right edge.
    EXPECT_EQ(GetRValue(::GetPixel(dc, 10 + 255, 70)), 254);
    EXPECT_EQ(::GetPixel(dc, 5, 70), ::GetPixel(dc, 5, 50));  // nothing beside the placeholder
    ::ReleaseDC(dialog.m_hWnd, dc);
}

}  // namespace
