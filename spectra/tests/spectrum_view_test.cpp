// The spectrum window and its view as the user works them: the scroll bars
// and keys panning the displayed range (or moving the current overlay),
// the sub-documents of the window, the cursor line and scaling switches.
#include "spectra_fixture.h"

#include <afx/document.h>

#include <QImage>

#include <cmath>

#include "dialog_driver.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/host.h"
#include "hosa/routing.h"
#include "module.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "view_scroll.h"
#include "view_state.h"
#include "zylmain/documents.h"
#include "zylutil/profile.h"
#include "zylutil/drag_service.h"

namespace {

// The host's part of filling a bar with its registered buttons.
BOOL setButtons(CToolBar* bar, UINT, const tagHOSABUTTON* buttons, UINT count) {
    return bar && dlgBarSetButtons(DYNAMIC_DOWNCAST(CZylToolBar, bar), buttons, static_cast<int>(count));
}

// The host's small button size for the module's bars.
BOOL smallButtons(CToolBar* bar, DWORD) {
    if (auto* zylBar = DYNAMIC_DOWNCAST(CZylToolBar, bar)) zylBar->SetSizes(CSize(25, 23), CSize(18, 16));
    return bar != nullptr;
}

// A slot as the scroll steps read it.
tagSPCSLOT displayed(DWORD channels, LONG first, DWORD count) {
    tagSPCSLOT s;
    s.header.channels = channels;
    s.first = first;
    s.count = count;
    s.last = first + static_cast<LONG>(count) - 1;
    return s;
}

TEST(ViewScroll, HorizontalSteps) {
    struct Case {
        DWORD channels;
        LONG first;
        DWORD count;
        UINT code;
        LONG track;
        LONG expected;
    } cases[] = {
        {4096, 0, 1000, SB_PAGERIGHT, 0, 900},   // c - c/10
        {4096, 0, 5, SB_PAGERIGHT, 0, 5},        // 5/10 = 0
        {4096, 1000, 1000, SB_PAGELEFT, 0, 100},
        {4096, 50, 1000, SB_PAGELEFT, 0, 0},     // kept at 0
        {4096, 0, 512, SB_BOTTOM, 0, 3584},
        {4096, 300, 512, SB_TOP, 0, 0},
        {4096, 0, 512, SB_LINELEFT, 0, 0},
        {4096, 3584, 512, SB_LINERIGHT, 0, 3584},  // kept at channels - count
        {4096, 10, 512, SB_LINERIGHT, 0, 11},
        {4096, 0, 512, SB_THUMBTRACK, 70000, 3584},
        {4096, 0, 512, SB_THUMBPOSITION, 1234, 1234},
        {4096, 7, 512, SB_ENDSCROLL, 0, -1},
    };
    for (const Case& c : cases) {
        const tagSPCSLOT s = displayed(c.channels, c.first, c.count);
        EXPECT_EQ(vurScrollFirstChannel(s, c.code, c.track), c.expected)
            << "first " << c.first << " count " << c.count << " code " << c.code;
    }
}

TEST(ViewScroll, VerticalSteps) {
    struct Case {
        LONG page;
        LONG stored;  // thousandths above the origin; the bar shows 1000 - stored
        UINT code;
        LONG track;
        LONG expected;  // the bar's position
    } cases[] = {
        {300, 0, SB_TOP, 0, 300},  // the top is the page, not 0
        {300, 500, SB_BOTTOM, 0, 700},
        {300, 500, SB_PAGEUP, 0, 300},   // 500 - 270, kept at the page
        {300, 200, SB_PAGEDOWN, 0, 1000},
        {300, 600, SB_PAGEDOWN, 0, 670},  // 400 + 270
        {1, 500, SB_PAGEDOWN, 0, 501},    // a step below 2 counts as 1
        {2, 500, SB_PAGEUP, 0, 498},     // 2 - 0 is not below 2
        {100, 500, SB_LINEUP, 0, 499},
        {100, 500, SB_LINEDOWN, 0, 501},
        {100, 500, SB_THUMBTRACK, 20, 100},
        {100, 500, SB_THUMBPOSITION, 640, 640},
        {100, 500, SB_ENDSCROLL, 0, -1},
    };
    for (const Case& c : cases) {
        tagSPCSLOT s;
        s.yPage = c.page;
        s.yScroll = c.stored;
        EXPECT_EQ(vurScrollYPosition(s, c.code, c.track), c.expected)
            << "page " << c.page << " stored " << c.stored << " code " << c.code;
    }
}

TEST(ViewScroll, PanningKeepsTheSpanAndRefusesALogRangeBelowThePositiveFloor) {
    tagSPCSLOT s;
    s.yBase = -100;
    s.yFullRange = 2000;
    s.yMinimum = 0;
    s.yMaximum = 300;
    ASSERT_TRUE(vurPanYRange(s, 500));
    EXPECT_DOUBLE_EQ(s.yMinimum, 900);  // 500 / 1000 of the full range above the origin
    EXPECT_DOUBLE_EQ(s.yMaximum, 1200);

    s.logMode = SPCLOG_Y;
    s.yFloor = 0.5;
    s.yBase = -400;
    s.yFullRange = 1000;
    s.yMinimum = 10;
    s.yMaximum = 310;
    // Stored 100: the range would be -300 .. 0, its top below the floor 0.5.
    EXPECT_FALSE(vurPanYRange(s, 100));
    EXPECT_DOUBLE_EQ(s.yMinimum, 10);
    EXPECT_DOUBLE_EQ(s.yMaximum, 310);
    ASSERT_TRUE(vurPanYRange(s, 101));
    EXPECT_DOUBLE_EQ(s.yMaximum, 1);
}

TEST(ViewScroll, OverlayAdjustSteps) {
    tagSPCSLOT overlaid;
    overlaid.header.xStart = 10;
    overlaid.header.dataMinimum = 4;
    tagSPCOVERLAY e;
    e.slotIndex = 1;
    e.xExtent = 100;  // reference
    e.xFactor = 2;    // scale
    e.xLower = 30;    // correction
    e.xScale = 50;    // scroll units per unit
    e.xPage = 1;      // a visible extent of 50 scroll units
    e.yExtent = 100;
    e.yFactor = 0.5;
    e.yLower = 0;
    e.yScale = 50;
    e.yPage = 1;
    e.xOffset = 10;
    e.yOffset = 2;
    // x: (100 - 10 - 10 * 2 + 30) * 50 = 5000; y: 20000 - (100 - 2 - 2 + 0) * 50 = 15200.
    EXPECT_EQ(vurOverlayScrollX(e, overlaid), 5000);
    EXPECT_EQ(vurOverlayScrollY(e, overlaid), 15200);
    EXPECT_EQ(vurOverlayStepX(e, overlaid, SB_LINERIGHT, 0), 5000) << "w/100 = 0: the line step is 0";
    EXPECT_EQ(vurOverlayStepX(e, overlaid, SB_PAGERIGHT, 0), 5045);
    EXPECT_EQ(vurOverlayStepY(e, overlaid, SB_LINEDOWN, 0), 15201) << "the vertical line step is at least 1";
    EXPECT_EQ(vurOverlayStepY(e, overlaid, SB_PAGEUP, 0), 15155);
    EXPECT_EQ(vurOverlayStepX(e, overlaid, SB_BOTTOM, 0), 20000);
    EXPECT_EQ(vurOverlayStepY(e, overlaid, SB_THUMBTRACK, 25000), 20000);
    EXPECT_EQ(vurOverlayStepX(e, overlaid, SB_ENDSCROLL, 0), -1);

    // Moving to a position and reading it back.
    vurMoveOverlayX(e, overlaid, 6000);
    EXPECT_EQ(vurOverlayScrollX(e, overlaid), 6000);
    EXPECT_DOUBLE_EQ(e.xOffset, -10);
    vurMoveOverlayY(e, overlaid, 14000);
    EXPECT_EQ(vurOverlayScrollY(e, overlaid), 14000);
}

// ---- the window

// The module registered with the host as the host does it (its commands
// and bars), then its window made.
class SpectrumView : public SpectraFixture {
protected:
    void SetUp() override {
        hosa::resetHostState();
        SpectraFixture::SetUp();
        appWriteProfileInt("Spectra", "Iconic", 0, 0);
        mainFrame->ShowWindow(SW_SHOWNORMAL);
        hosa::BarHandlers handlers{};
        handlers.setButtons = &setButtons;
        handlers.updateBarSize = &smallButtons;
        hosa::setBarHandlers(handlers);
        start(20, false);
        ASSERT_TRUE(menuCallFirstHook(MH_REGISTERFUNCS, 0));
        ASSERT_TRUE(menuCallFirstHook(MH_REGISTERUI, 0));
        ASSERT_TRUE(menuCallFirstHook(14014, 0));
        drainQueue();
        frame = dynamic_cast<CVurFrm*>(spectra::module().frame);
        ASSERT_NE(frame, nullptr);
        view = spectra::module().view;
        ASSERT_NE(view, nullptr);
    }

    // A ramp of `channels` values in slot 1, shown.
    void showRamp(DWORD channels) {
        std::vector<double> values(channels);
        for (DWORD i = 0; i < channels; ++i) values[i] = 1.0 + i;
        fill(1, values, 0, 1, "Ramp");
        activate(1);
        vurShowSlot(0);
        drainQueue();
    }

    // Shows channels first .. first + count - 1 of slot 1.
    void display(LONG first, DWORD count) {
        tagSPCSLOT& s = slot(1);
        s.first = first;
        s.count = count;
        s.last = first + static_cast<LONG>(count) - 1;
        vurEnableViewCommands(true);
    }

    void TearDown() override {
        SpectraFixture::TearDown();
        CZylToolBar::UnRegisterAllBitmaps();
        hosa::resetHostState();
    }

    void command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    LRESULT scroll(UINT message, UINT code) { return view->SendMessage(message, code, 0); }
    void key(UINT vk) { view->SendMessage(WM_KEYDOWN, vk, 0); }
    int barPosition(int bar) { return GetScrollPos(view->m_hWnd, bar); }

    CVurFrm* frame = nullptr;
    CView* view = nullptr;
};

TEST_F(SpectrumView, ScrollBarsAndKeysPanTheDisplayedChannels) {
    showRamp(4096);
    display(0, 1000);
    scroll(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(slot(1).first, 900);
    EXPECT_EQ(slot(1).last, 1899);
    EXPECT_EQ(barPosition(SB_HORZ), 900);
    key(VK_RIGHT);
    EXPECT_EQ(slot(1).first, 901);
    key(VK_LEFT);
    EXPECT_EQ(slot(1).first, 900);

    display(0, 512);
    scroll(WM_HSCROLL, SB_BOTTOM);
    EXPECT_EQ(slot(1).first, 3584);
    EXPECT_EQ(slot(1).last, 4095);

    display(0, 5);
    scroll(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(slot(1).first, 5);

    // With everything shown the bars are disabled and the keys do nothing.
    display(0, 4096);
    EXPECT_EQ(vurViewState().horzScrollEnabled, 0u);
    key(VK_RIGHT);
    EXPECT_EQ(slot(1).first, 0);
}

TEST_F(SpectrumView, VerticalScrollingMovesTheYRangeWithinTheFullRange) {
    showRamp(1000);  // values 1 .. 1000, origin 0, full range 1000
    tagSPCSLOT& s = slot(1);
    s.yMinimum = 200;
    s.yMaximum = 500;
    s.yPage = 300;
    s.yScroll = 200;
    vurEnableViewCommands(true);
    ASSERT_EQ(vurViewState().vertScrollEnabled, 1u);
    scroll(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(barPosition(SB_VERT), 300);
    EXPECT_EQ(s.yScroll, 700);
    EXPECT_DOUBLE_EQ(s.yMinimum, 700);
    EXPECT_DOUBLE_EQ(s.yMaximum, 1000);
    key(VK_NEXT);  // page down: 300 + 270
    EXPECT_EQ(s.yScroll, 430);
    EXPECT_DOUBLE_EQ(s.yMinimum, 430);
    key(VK_UP);
    EXPECT_EQ(s.yScroll, 431);

    // The whole range shown: Page Up does nothing (and reaches default processing).
    s.yMinimum = 0;
    s.yMaximum = 1000;
    s.yScroll = 0;
    s.yPage = 1000;
    vurEnableViewCommands(true);
    EXPECT_EQ(vurViewState().vertScrollEnabled, 0u);
    key(VK_PRIOR);
    EXPECT_EQ(s.yScroll, 0);
    EXPECT_DOUBLE_EQ(s.yMaximum, 1000);
}

TEST_F(SpectrumView, OverlayAdjustModeMovesTheCurrentOverlayAndNeedsOne) {
    showRamp(200);
    std::vector<double> other(200, 50.0);
    fill(2, other, 0, 1, "Flat");
    activate(1);
    tagSPCSLOT& s = slot(1);
    // No current overlay: the adjust mode does not start.
    command(7513);
    EXPECT_EQ(s.overlayEdit, 0u);

    s.overlays[0].slotIndex = 1;
    s.overlays[0].xFactor = 1;
    s.overlays[0].yFactor = 1;
    vurCalcOverlayX(s, 0);
    vurCalcOverlayY(s, 0);
    vurShowSlot(0);
    ASSERT_EQ(s.currentOverlay, 0);
    EXPECT_EQ(vurOverlayComboSend(CB_GETCOUNT, 0, 0), 1);
    command(7513);
    ASSERT_EQ(s.overlayEdit, 1u);
    const tagSPCOVERLAY& o = s.overlays[0];
    const LONG before = vurOverlayScrollX(o, slot(2));
    scroll(WM_HSCROLL, SB_PAGERIGHT);
    const LONG w = vurTruncate(o.xPage * o.xScale);
    const LONG moved = std::min<LONG>(before + (w - w / 10), 20000);
    EXPECT_EQ(barPosition(SB_HORZ), moved);
    // The offset read back through the truncation may lie a unit below.
    EXPECT_NEAR(vurOverlayScrollX(o, slot(2)), moved, 1);
    EXPECT_EQ(s.first, 0) << "the displayed channels stay";

    scroll(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(vurOverlayScrollY(o, slot(2)), 0);
    command(7513);
    EXPECT_EQ(s.overlayEdit, 0u);
}

TEST_F(SpectrumView, CursorLineSwitchesExcludeEachOther) {
    showRamp(300);
    tagSPCSLOT& s = slot(1);
    command(7503);
    ASSERT_EQ(s.yCursorsOn, 1u);
    s.yCursor1 = 100;
    s.xCursor1 = 40;
    s.xCursor2 = 90;
    command(7502);
    EXPECT_EQ(s.xCursorsOn, 1u);
    EXPECT_EQ(s.yCursorsOn, 0u) << "the y cursor lines go off";
    EXPECT_EQ(s.xCursor1, -1);
    EXPECT_EQ(s.xCursor2, -1);
    command(7503);
    EXPECT_EQ(s.xCursorsOn, 0u);
    EXPECT_EQ(s.yCursor1, -1);
    command(7503);
    EXPECT_EQ(s.yCursorsOn, 0u);

    // An empty slot: nothing happens.
    vurDelete(1);
    command(7502);
    EXPECT_EQ(slot(1).xCursorsOn, 0u);
}

TEST_F(SpectrumView, DisplayedRangeAndAutomaticYScalingSwitches) {
    showRamp(300);
    tagSPCSLOT& s = slot(1);
    command(7510);
    EXPECT_EQ(s.useDisplayed, 1u);
    command(7510);
    EXPECT_EQ(s.useDisplayed, 0u);

    display(0, 100);  // values 1 .. 100 shown
    s.yMinimum = 0;
    s.yMaximum = 5000;
    command(7578);
    EXPECT_EQ(s.yFollowsView, 1u);
    EXPECT_LE(s.yMaximum, 200) << "scaled to the shown values at once";
    const double top = s.yMaximum;
    scroll(WM_HSCROLL, SB_BOTTOM);  // channels 200 .. 299 follow
    EXPECT_GT(s.yMaximum, top);
    command(7578);
    EXPECT_EQ(s.yFollowsView, 0u);
}

TEST_F(SpectrumView, WindowWithToolBarOverlayBoxAndReadout) {
    showRamp(200);
    std::vector<double> other(200, 50.0);
    fill(2, other, 0, 1, "Flat");
    activate(1);
    tagSPCSLOT& s = slot(1);
    s.overlays[0].slotIndex = 1;
    vurShowSlot(0);
    frame->MoveWindow(0, 0, 700, 450);
    drainQueue();
    ASSERT_EQ(vurOverlayComboSend(CB_GETCOUNT, 0, 0), 1);
    char entry[64] = "";
    vurOverlayComboSend(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, "1: Flat");

    // The cross-hair over the plot writes the read-out into the status bar.
    RECT client{};
    view->GetClientRect(&client);
    const CPoint middle((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    CPoint screen = middle;
    view->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
    const CString readout = frame->GetReadout();
    EXPECT_EQ(std::string(readout).rfind("X: ", 0), 0u) << readout;
    EXPECT_NE(std::string(readout).find("Y: "), std::string::npos) << readout;

    const std::string png = path("spectrum window.png");
    ASSERT_TRUE(winRenderWindowToImage(frame->m_hWnd, png.c_str()));
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    RECT bar{};
    frame->m_toolBar.GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    ASSERT_GT(bar.bottom - bar.top, 15) << "the tool bar stands at the top";
    int red = 0, barInk = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 50) << "the curve is drawn";
    // The zoom buttons' images: dark pixels on the bar's face.
    const QPoint barOrigin = QPoint(bar.left, bar.top) + QPoint(GetSystemMetrics(SM_CXFRAME), 0);
    for (int y = 0; y < bar.bottom - bar.top; ++y)
        for (int x = 0; x < 200; ++x) {
            const QPoint p(barOrigin.x() + x, barOrigin.y() + y + GetSystemMetrics(SM_CYCAPTION));
            if (picture.valid(p) && qGray(picture.pixel(p)) < 80) ++barInk;
        }
    EXPECT_GT(barInk, 20) << "the bar shows its buttons";
}

TEST_F(SpectrumView, OverlayBoxChoosesTheCurrentOverlay) {
    showRamp(200);
    std::vector<double> other(200, 50.0);
    fill(2, other, 0, 1, "Flat");
    fill(3, other, 0, 1, "Third");
    activate(1);
    slot(1).overlays[2].slotIndex = 1;
    slot(1).overlays[5].slotIndex = 2;
    vurShowSlot(0);
    ASSERT_EQ(slot(1).currentOverlay, 2);
    ASSERT_EQ(vurOverlayComboSend(CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(vurOverlayComboSend(CB_GETITEMDATA, 1, 0), 5);
    // The user picks the second entry: the box tells its bar, which reflects it.
    vurOverlayComboSend(CB_SETCURSEL, 1, 0);
    frame->m_toolBar.SendMessage(WM_COMMAND, MAKEWPARAM(CVurToolBar::kOverlayBoxId, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(frame->m_toolBar.m_overlayBox.m_hWnd));
    EXPECT_EQ(slot(1).currentOverlay, 5);
    // The box's state follows the overlays.
    CCmdUI ui;
    ui.m_nID = CVurToolBar::kOverlayBoxId;
    EXPECT_TRUE(frame->OnCmdMsg(CVurToolBar::kOverlayBoxId, CN_UPDATE_COMMAND_UI, &ui, nullptr));
}

TEST_F(SpectrumView, OverlayBoxShowsItsToolTip) {
    showRamp(200);
    CComboBox& box = frame->m_toolBar.m_overlayBox;
    ASSERT_TRUE(::IsWindow(box.m_hWnd));
    box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
    HWND tip = ::FindWindow(TOOLTIPS_CLASS, nullptr);
    ASSERT_NE(tip, nullptr) << "enabled when the box was made";
    char text[80] = "";
    ::GetWindowText(tip, text, sizeof text);
    EXPECT_TRUE(::IsWindowVisible(tip)) << text;
    EXPECT_STREQ(text, "Overlay") << "the bar's text for the box's command";
    ::UpdateWindow(tip);
    const std::string png = path("overlay box tip.png");
    ASSERT_TRUE(winRenderWindowToImage(tip, png.c_str()));
    QImage picture(QString::fromStdString(png));
    int ink = 0;
    for (int y = 1; y < picture.height() - 1; ++y)  // inside the frame
        for (int x = 1; x < picture.width() - 1; ++x) ink += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(ink, 20) << "the text is drawn";
    frame->m_toolBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(::IsWindowVisible(tip)) << "gone when the mouse leaves the box";
}

TEST_F(SpectrumView, ContextMenuAndGraphDrops) {
    showRamp(200);
    std::vector<double> other(200, 50.0);
    fill(2, other, 0, 1, "Flat");
    activate(1);
    vurShowSlot(0);
    // The host's menu 4713 at the point, closed again by Escape.
    winQueueKeyInput(VK_ESCAPE, TRUE, FALSE);
    winQueueKeyInput(VK_ESCAPE, FALSE, FALSE);
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(50, 50));
    drainQueue();
    EXPECT_EQ(hosa::lastTrackedMenu(), 4713u);

    // A graph dragged over the view: it may be overlaid, or not (itself).
    page->setRole(TBROLE_DRAG, 2);
    EXPECT_EQ(view->SendMessage(WM_DRAGFEEDBACK, DRAG_FEEDBACK_ENTER, 0), 0);
    const HCURSOR fits = reinterpret_cast<HCURSOR>(view->SendMessage(WM_DRAGFEEDBACK, DRAG_FEEDBACK_OVER, 0));
    EXPECT_EQ(fits, LoadCursor(spectra::resources(), MAKEINTRESOURCE(3000)));
    page->setRole(TBROLE_DRAG, 1);
    view->SendMessage(WM_DRAGFEEDBACK, DRAG_FEEDBACK_ENTER, 0);
    const HCURSOR refused = reinterpret_cast<HCURSOR>(view->SendMessage(WM_DRAGFEEDBACK, DRAG_FEEDBACK_OVER, 0));
    EXPECT_EQ(refused, LoadCursor(spectra::resources(), MAKEINTRESOURCE(3001)));
    EXPECT_NE(fits, refused);
}

// ---- the tool bar's zoom repeat, on the test's own clock: each WM_TIMER
// the test delivers is one 250 ms tick.

class ZoomRepeat : public SpectrumView {
protected:
    void SetUp() override {
        SpectrumView::SetUp();
        showRamp(4096);
        bar = &frame->m_toolBar;
        ASSERT_GE(bar->CommandToIndex(7500), 0) << "the bar has the buttons of bar 7515";
        RECT r{};
        bar->GetItemRect(bar->CommandToIndex(7500), &r);
        button = CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        onButton = button;
        bar->ClientToScreen(&onButton);
        SetCursorPos(onButton.x, onButton.y);
    }

    void press() {
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
        // The real timer is put out of reach: the ticks come from the test.
        if (winTimerElapse(bar->m_hWnd, CVurToolBar::kRepeatTimer)) SetTimer(bar->m_hWnd, 5000, 0x7FFFFFFF, nullptr);
    }
    void release() { bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y)); }
    DWORD tick() {
        const DWORD before = slot(1).count;
        bar->SendMessage(WM_TIMER, CVurToolBar::kRepeatTimer, 0);
        return before - slot(1).count;  // channels the tick zoomed away
    }

    CVurToolBar* bar = nullptr;
    CPoint button, onButton;
};

TEST_F(ZoomRepeat, HoldingZoomInRepeatsFromTheSecondTick) {
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    EXPECT_EQ(winTimerElapse(bar->m_hWnd, CVurToolBar::kRepeatTimer), 250u);
    SetTimer(bar->m_hWnd, 5000, 0x7FFFFFFF, nullptr);
    EXPECT_EQ(bar->m_repeatCommand, 7500);
    EXPECT_EQ(tick(), 0u) << "250 ms: the first tick only arms";
    EXPECT_GT(tick(), 0u) << "500 ms";
    EXPECT_GT(tick(), 0u) << "750 ms";
    EXPECT_GT(tick(), 0u) << "1000 ms";

    // Off the button the repeat pauses, back on it goes on.
    SetCursorPos(onButton.x, onButton.y + 200);
    EXPECT_EQ(tick(), 0u);
    EXPECT_NE(winTimerElapse(bar->m_hWnd, CVurToolBar::kRepeatTimer), 0u);
    SetCursorPos(onButton.x, onButton.y);
    EXPECT_GT(tick(), 0u);

    release();
    EXPECT_EQ(bar->m_repeatCommand, -1);
    EXPECT_EQ(winTimerElapse(bar->m_hWnd, CVurToolBar::kRepeatTimer), 0u);
    EXPECT_EQ(bar->m_firstTick, 1u);
}

TEST_F(ZoomRepeat, AltAndOtherButtonsDoNotRepeat) {
    // Alt and a press move the button (the bar's own drag, which ends at
    // the button's release, queued here as the user's).
    winSetKeyDown(VK_MENU, true);
    winQueueMouseInput(mainFrame->m_hWnd, onButton, WM_LBUTTONUP);
    press();
    winSetKeyDown(VK_MENU, false);
    drainQueue();
    EXPECT_EQ(bar->m_repeatCommand, -1);
    EXPECT_EQ(winTimerElapse(bar->m_hWnd, CVurToolBar::kRepeatTimer), 0u);
    release();

    RECT r{};
    bar->GetItemRect(bar->CommandToIndex(7507), &r);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(bar->m_repeatCommand, -1) << "full view is no zoom button";
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

TEST_F(ZoomRepeat, ACommandTheHostDisablesEndsTheRepeat) {
    press();
    ASSERT_EQ(bar->m_repeatCommand, 7500);
    tick();
    HOSAEnableCommand(7500, FALSE);
    EXPECT_EQ(tick(), 0u);
    EXPECT_EQ(bar->m_repeatCommand, -1);
    EXPECT_EQ(winTimerElapse(bar->m_hWnd, CVurToolBar::kRepeatTimer), 0u);
    release();
}

// ---- sub-documents

TEST_F(SpectrumView, SubDocuments) {
    std::vector<double> values(50, 3.0);
    for (WORD n : {1, 2, 21}) fill(n, values, 0, 1, n == 2 ? "Second" : "Other");
    activate(2);
    vurShowSlot(1);
    drainQueue();

    char text[300] = "";
    frame->GetWindowText(text, sizeof text);
    const std::string caption = text;
    ASSERT_TRUE(frame->GetSubDocTitle(text, sizeof text, 0));
    EXPECT_EQ(text, caption) << "slot 0 is the window itself";
    ASSERT_TRUE(frame->GetSubDocTitle(text, sizeof text, 0xFFFF));
    EXPECT_STREQ(text, "Second");
    EXPECT_EQ(frame->GetActiveSubDoc(), 2u);

    // The spare slot 21 is never listed, even in use.
    std::vector<DWORD> listed;
    frame->EnumSubDocs(
        [](CZylMDI*, DWORD subDoc, long list) {
            reinterpret_cast<std::vector<DWORD>*>(list)->push_back(subDoc);
            return 1;
        },
        reinterpret_cast<long>(&listed));
    EXPECT_EQ(listed, (std::vector<DWORD>{1, 2}));

    // While the host runs command 503, closing changes nothing.
    {
        CHOSAOnCommand running(mainFrame->m_hWnd, 503, 0);
        EXPECT_EQ(frame->CloseSubDoc(1, 0, 2), 1u);
        EXPECT_EQ(slot(2).inUse, 1u);
    }
    EXPECT_EQ(frame->CloseSubDoc(0, 0, 25), 0u) << "beyond the slot count";
    // A cancelled save question keeps the slot.
    answers = {IDCANCEL};
    EXPECT_EQ(frame->CloseSubDoc(1, 0, 2), 2u);
    EXPECT_EQ(slot(2).inUse, 1u);
    answers = {IDNO};
    EXPECT_EQ(frame->CloseSubDoc(1, 0, 2), 1u);
    EXPECT_EQ(slot(2).inUse, 0u);

    // Save as asks for a name even when the slot has a path.
    ASSERT_TRUE(frame->SetSubDocPathName(path("one.msa").c_str(), 1));
    bool asked = false;
    spectratest::pressWhenShown(IDCANCEL, [&](HWND) { asked = true; });
    EXPECT_EQ(frame->SaveSubDoc(1, 1), 0u);
    EXPECT_TRUE(asked);
    EXPECT_EQ(slot(1).modified, 1u) << "a save that did not happen leaves the flag";
    EXPECT_EQ(frame->SaveSubDoc(0, 1), 1u);
    EXPECT_EQ(slot(1).modified, 0u);
    EXPECT_EQ(read(path("one.msa")).substr(0, 8), "#FORMAT ");

    // The modified flag through the window, for the active slot.
    activate(1);
    frame->SetModifiedSubDocFlag(1, static_cast<DWORD>(-3));
    EXPECT_EQ(slot(1).modified, 1u);
    EXPECT_EQ(frame->IsModifiedSubDoc(0), 1);
}

}  // namespace
