// Control bars: tool-bar layout, docking on the four sides and floating,
// and the dock state through a profile file.
#include <map>
#include <string>

#include "bars_fixture.h"

namespace {

using namespace barstest;

// All sides and one floating bar: two bars in one top row, one bar on each
// other side, one floating.
void arrange(BarFrame& f) {
    CRect top0 = f.Place(f.m_bars[0]);
    f.ClientToScreen(&top0);
    CRect beside = top0 + CPoint(top0.Width() + 10, 0);
    f.DockControlBar(&f.m_bars[1], AFX_IDW_DOCKBAR_TOP, &beside);
    f.DockControlBar(&f.m_bars[2], AFX_IDW_DOCKBAR_BOTTOM);
    f.DockControlBar(&f.m_bars[3], AFX_IDW_DOCKBAR_LEFT);
    f.DockControlBar(&f.m_bars[4], AFX_IDW_DOCKBAR_RIGHT);
    f.FloatControlBar(&f.m_bars[5], CPoint(300, 250), CBRS_ALIGN_TOP);
    f.RecalcLayout();
}

using BarsTest = BarsFixture;

TEST_F(BarsTest, FourSidesAndAFloatingBarDoNotOverlap) {
    BarFrame* f = NewFrame();
    arrange(*f);
    CRect client;
    f->GetClientRect(&client);
    std::vector<CRect> placed;
    for (int i = 0; i < 5; ++i) {
        CControlBar& bar = f->m_bars[i];
        ASSERT_FALSE(bar.IsFloating()) << i;
        CRect r = f->Place(bar);
        EXPECT_FALSE(r.IsRectEmpty()) << i;
        CRect inside;
        EXPECT_TRUE(inside.IntersectRect(&r, &client) && inside == r) << "bar " << i << " leaves the client area";
        placed.push_back(r);
    }
    placed.push_back(f->Place(f->m_status));
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(&placed[a], &placed[b])) << "bars " << a << " and " << b << " overlap";
        }
    // Two bars share the top row; the side bars stand upright.
    EXPECT_EQ(placed[0].top, placed[1].top);
    EXPECT_GT(placed[1].left, placed[0].left);
    EXPECT_GT(placed[3].Height(), placed[3].Width());
    EXPECT_GT(placed[4].Height(), placed[4].Width());
    EXPECT_LT(placed[3].right, placed[4].left);
    EXPECT_GT(placed[2].top, placed[3].top);
    EXPECT_EQ(placed[5].bottom, client.bottom);  // the status bar is lowest
    // The floating bar has its own visible frame at the asked place.
    ASSERT_TRUE(f->m_bars[5].IsFloating());
    EXPECT_TRUE(f->m_bars[5].IsVisible());
    EXPECT_EQ(f->Place(f->m_bars[5]).TopLeft(), CPoint(300, 250));
    EXPECT_EQ(f->m_bars[5].m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
    f->DestroyWindow();
}

TEST_F(BarsTest, DockStateRoundTripsThroughTheProfileFile) {
    BarFrame* first = NewFrame();
    arrange(*first);
    first->ShowControlBar(&first->m_bars[2], FALSE, FALSE);
    std::map<int, CRect> places;
    for (int i = 0; i < kBars; ++i) places[i] = first->Place(first->m_bars[i]);
    first->SaveBarState("Layout");
    first->DestroyWindow();

    // The file holds the framework's sections and keys.
    const char* file = m_profile.c_str();
    int count = int(GetPrivateProfileInt("Layout-Summary", "Bars", 0, file));
    EXPECT_GE(count, kBars + 4);
    EXPECT_GT(int(GetPrivateProfileInt("Layout-Summary", "ScreenCX", 0, file)), 0);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        std::string section = "Layout-Bar" + std::to_string(i);
        UINT id = GetPrivateProfileInt(section.c_str(), "BarID", 0, file);
        EXPECT_NE(id, 0u) << section;
        if (id == kFirstBarId + 2) {
            ++found;
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Visible", 1, file), 0u);
        }
        if (id == kFirstBarId + 5) {
            ++found;
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Floating", 0, file), 1u);
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Horz", 0, file), 1u);
            EXPECT_EQ(int(GetPrivateProfileInt(section.c_str(), "XPos", 0, file)), 300);
        }
        if (id == AFX_IDW_DOCKBAR_TOP) {
            ++found;
            // [0, bar0, bar1, 0, place of the floating bar5, 0]
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Bars", 0, file), 6u);
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Bar#1", 0, file), kFirstBarId);
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Bar#2", 0, file), kFirstBarId + 1);
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Bar#4", 0, file), (kFirstBarId + 5) | AFX_BAR_PLACEHOLDER);
        }
    }
    EXPECT_EQ(found, 3);

    BarFrame* second = NewFrame();  // every bar in its own top row
    second->LoadBarState("Layout");
    for (int i = 0; i < kBars; ++i) {
        CToolBar& bar = second->m_bars[i];
        EXPECT_EQ(bar.IsFloating(), i == 5) << i;
        EXPECT_EQ(bar.IsVisible(), i != 2) << i;
        if (i == 2) continue;
        CRect now = second->Place(bar);
        EXPECT_TRUE(now == places[i]) << "bar " << i << ": " << text(now) << " was " << text(places[i]);
    }
    EXPECT_EQ(second->m_bars[3].m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
    // The floating bar's place came back with the state.
    auto* top = static_cast<CDockBar*>(second->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(top->FindPlaceholder(kFirstBarId + 5), 4);
    second->DockControlBar(&second->m_bars[5]);
    EXPECT_EQ(top->FindBar(&second->m_bars[5]), 4);
    second->DestroyWindow();
}

TEST_F(BarsTest, FloatedBarDocksBackToItsPlace) {
    BarFrame* f = NewFrame();
    arrange(*f);
    auto* top = static_cast<CDockBar*>(f->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    CRect before = f->Place(f->m_bars[0]);
    f->FloatControlBar(&f->m_bars[0], CPoint(500, 300));
    EXPECT_TRUE(f->m_bars[0].IsFloating());
    EXPECT_EQ(top->FindPlaceholder(kFirstBarId), 1);
    EXPECT_EQ(top->GetCount(), 1);  // placeholders are no bars
    f->RecalcLayout();

    f->DockControlBar(&f->m_bars[0]);
    f->RecalcLayout();
    EXPECT_EQ(top->FindBar(&f->m_bars[0]), 1);
    EXPECT_EQ(top->FindBar(&f->m_bars[1]), 2);
    EXPECT_EQ(top->FindPlaceholder(kFirstBarId), -1);
    EXPECT_TRUE(f->Place(f->m_bars[0]) == before) << text(f->Place(f->m_bars[0])) << " was " << text(before);

    // Docked elsewhere, the bar leaves no stale place behind.
    f->FloatControlBar(&f->m_bars[1], CPoint(500, 300));
    f->DockControlBar(&f->m_bars[1], AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(top->FindPlaceholder(kFirstBarId + 1), -1);
    f->DestroyWindow();
}

TEST_F(BarsTest, ToolBarLayoutModes) {
    BarFrame* f = NewFrame();
    CToolBar& bar = f->m_bars[0];
    const CSize button = bar.m_sizeButton;
    CRect inside;
    bar.CalcInsideRect(inside, TRUE);
    const int borderX = -inside.Width(), borderY = -inside.Height();
    // Docked along the top: one row of five buttons and a separator.
    CSize row = bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    EXPECT_EQ(row, CSize(5 * button.cx + 8 + borderX, button.cy + borderY));
    // Docked on a side: one button per row; the wrapped separator leaves a
    // gap of two thirds of its width.
    CSize column = bar.CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_EQ(column.cx, button.cx + borderX);
    EXPECT_EQ(column.cy, 5 * button.cy + 8 * 2 / 3 + borderY);
    // A length wraps at the separator first.
    CSize wrapped = bar.CalcDynamicLayout(3 * button.cx + borderX + 2, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(wrapped, CSize(3 * button.cx + borderX, 2 * button.cy + 8 * 2 / 3 + borderY));
    EXPECT_TRUE(bar.GetButtonStyle(2) & (TBSTATE_WRAP << 16));
    // Stretching a horizontal fixed layout fills the width.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cx, 32767);
    // Button texts are kept once each.
    EXPECT_TRUE(bar.SetButtonText(0, "Open"));
    EXPECT_TRUE(bar.SetButtonText(1, "Open"));
    EXPECT_TRUE(bar.SetButtonText(3, "Save"));
    EXPECT_EQ(bar.GetButtonText(1), "Open");
    EXPECT_EQ(bar.GetButtonText(3), "Save");
    EXPECT_EQ(bar.GetButtonText(4), "");
    EXPECT_EQ(bar.m_pStringMap->GetCount(), 2);
    f->DestroyWindow();
}

// The button images come from the bitmap: one smaller than a single image
// holds none and is refused (and deleted), however large the image size a
// tool-bar resource names.
TEST_F(BarsTest, ABitmapSmallerThanOneButtonImageIsRefused) {
    BarFrame* f = NewFrame();
    CToolBar& bar = f->m_bars[0];
    bar.SetSizes(CSize(23, 22), CSize(16, 15));
    EXPECT_FALSE(bar.SetBitmap(CreateBitmap(15, 15, 1, 32, nullptr)));
    EXPECT_FALSE(bar.SetBitmap(CreateBitmap(48, 14, 1, 32, nullptr)));
    EXPECT_TRUE(bar.SetBitmap(CreateBitmap(48, 15, 1, 32, nullptr)));
    bar.SetSizes(CSize(65287, 2566), CSize(65280, 2559));
    EXPECT_FALSE(bar.SetBitmap(CreateBitmap(4, 2, 1, 32, nullptr)));
    f->DestroyWindow();
}

TEST_F(BarsTest, ShowingAndHidingThroughTheBarCommand) {
    BarFrame* f = NewFrame();
    CToolBar& bar = f->m_bars[0];
    CRect before = f->Place(f->m_bars[1]);
    EXPECT_TRUE(f->OnBarCheck(kFirstBarId));
    EXPECT_FALSE(bar.IsVisible());
    CRect after = f->Place(f->m_bars[1]);
    EXPECT_LT(after.top, before.top);  // the rows below move up
    EXPECT_TRUE(f->OnBarCheck(kFirstBarId));
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_FALSE(f->OnBarCheck(0x1234));
    f->DestroyWindow();
}

}  // namespace
