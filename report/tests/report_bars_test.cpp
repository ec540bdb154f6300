// The edit bar's zoom and page boxes and the report bars' visible state:
// what a typed zoom or page becomes, the zoom box's entries, where the
// boxes sit on the bar, and how the bars follow report windows.
#include "edit_bar.h"
#include "report_bar.h"
#include "report_fixture.h"
#include "report_module.h"
#include "zoom_text.h"

#include <afx/frame.h>
#include <hosa/hooks.h>
#include <zylutil/profile.h>
#include <zylmain/app.h>
#include <zylmain/bar_states.h>

using namespace reptest;

namespace {

// A typed number is a percentage: it is divided by 100 and held between 0.06 and 8.0, so "5%"
// becomes 0.06 and "900" becomes 8.0. With a comma as separator "1,5" is 1.5 percent, 0.015, and
// is raised to 0.06 as well. The whole-page text gives 0.0, which lies outside that range and must
// not be clamped.
TEST(ReportZoomBox, TypedTextsBecomeFactorsWithinSixToEightHundredPercent) {
    struct Case {
        const char* text;
        char separator;
        int result;
        double factor;
    };
    const Case cases[] = {
        {"137", '.', 0, 1.37},     {"5%", '.', 0, 0.06},   {"900", '.', 0, 8.0},    {"1,5", ',', 0, 0.06},
        {"50 %", '.', 0, 0.5},     {" \t75%\t ", '.', 0, 0.75}, {"%", '.', 0, 0.06}, {"12,5%", ',', 0, 0.125},
        {"50%%", '.', -2, -1},     {"abc", '.', -2, -1},   {"50 x", '.', -2, -1},   {"nan", '.', -2, -1},
        {"", '.', -1, -1},         {" \t ", '.', -1, -1},  {"Whole page", '.', 0, 0.0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a refused text, -1 for a blank one and -2 for an unreadable one,
        // shows that the factor was left alone.
        double factor = -1;
        EXPECT_EQ(repReadZoomText(c.text, "Whole page", c.separator, &factor), c.result) << c.text;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.text;
    }
}

// Percents are rounded, not cut: 0.125 is 12.5 percent and is written as "13%". A factor of 0.0 is
// written as the whole-page text, not as "0%".
TEST(ReportZoomBox, FactorsAreWrittenAsWholePercents) {
    struct Case {
        double factor;
        const char* text;
    };
    const Case cases[] = {{1.0, "100%"}, {0.06, "6%"}, {1.37, "137%"}, {8.0, "800%"}, {0.125, "13%"}, {0.0, "Whole page"}};
    for (const Case& c : cases) {
        char text[32] = "";
        repFormatZoom(c.factor, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.factor;
    }
}

// The leading number counts and what follows it is dropped, so "2x" is page 2. A text without a
// number ends on page 1, as do "0" and "-4", while "9" in a report of 5 pages falls to 5.
TEST(ReportPageBox, TypedPagesStayWithinTheReport) {
    struct Case {
        const char* text;
        LONG highest;
        LONG page;
    };
    const Case cases[] = {{"3", 5, 3}, {"0", 5, 1}, {"9", 5, 5}, {"-4", 5, 1}, {"abc", 5, 1}, {"2x", 5, 2}, {"", 1, 1}};
    for (const Case& c : cases) EXPECT_EQ(repPageBoxTarget(c.text, c.highest), c.page) << c.text;
}

// The top is the button's top plus half the spare height: a button from 4 to 30 is 26 high, a box
// of 23 leaves 3, half of that is 1, and the box starts at 5. Adding the button's top twice would
// give 9. A box one pixel taller than its button stays at the button's top, 2.
TEST(ReportEditBar, BoxesAreCentredOnTheirButtonsWithTheTopCountedOnce) {
    struct Case {
        RECT item;
        int height;
        int top;
    };
    const Case cases[] = {{{0, 0, 30, 23}, 23, 0}, {{0, 4, 30, 30}, 23, 5}, {{40, 10, 70, 36}, 20, 13}, {{0, 2, 30, 24}, 23, 2}};
    for (const Case& c : cases) EXPECT_EQ(repEditBoxTop(c.item, c.height), c.top) << c.item.top;
}

// The step is worked out from plain values, so no bar or window is needed here. Each row gives the
// flags and the situation, then the flags and the action expected. `activate` is TRUE when a
// report window comes and FALSE when it goes.
TEST(ReportBars, ActivationStepsFollowTheBitsOfTheVisibleState) {
    struct Case {
        UINT flags;
        BOOL activate, visible, hasWindow;
        UINT after;
        ZylBarAction action;
    };
    using A = ZylBarAction;
    const Case cases[] = {
        // Visible when a report window comes: the user keeps it always.
        {kBarWithReports, TRUE, TRUE, TRUE, kBarAlways, A::None},
        {0, TRUE, TRUE, TRUE, kBarAlways, A::None},
        // Hidden when a report window comes: shown when it goes with reports.
        {kBarWithReports | kBarAlways, TRUE, FALSE, TRUE, kBarWithReports, A::Show},
        {kBarWithReports, TRUE, FALSE, FALSE, kBarWithReports, A::None},
        {0, TRUE, FALSE, TRUE, 0, A::None},
        // The report window goes: a bar with reports is hidden and remembered.
        {0, FALSE, TRUE, TRUE, kBarWithReports, A::Hide},
        {kBarWithReports, FALSE, FALSE, TRUE, 0, A::None},
        // Always shown: closed by the user while a report window was active.
        {kBarAlways, FALSE, FALSE, TRUE, 0, A::None},
        {kBarAlways, FALSE, TRUE, TRUE, kBarAlways, A::None},
        // Other bits pass through.
        {0x10 | kBarAlways, FALSE, FALSE, TRUE, 0x10, A::None},
    };
    for (const Case& c : cases) {
        const ZylBarStep step = repBarActivationStep(c.flags, c.activate, c.visible, c.hasWindow);
        EXPECT_EQ(step.flags, c.after) << c.flags << c.activate << c.visible;
        EXPECT_EQ(step.action, c.action) << c.flags << c.activate << c.visible;
    }
}

// A bar visible without a report window counts as shown always. Visible beside one, it keeps the
// always bit if it had it and otherwise goes with reports. A hidden bar loses the always bit, but
// keeps the with-reports bit while no report window is active, as being hidden is normal for it
// then.
TEST(ReportBars, SavingTakesThePresentVisibilityAndRestoringShowsByTheBits) {
    struct Take {
        UINT flags;
        BOOL visible, reportActive;
        UINT after;
    };
    const Take takes[] = {
        {kBarWithReports, TRUE, FALSE, kBarAlways},
        {0, TRUE, TRUE, kBarWithReports},
        {kBarAlways, TRUE, TRUE, kBarAlways},
        {kBarWithReports | kBarAlways, FALSE, TRUE, 0},
        {kBarWithReports | kBarAlways, FALSE, FALSE, kBarWithReports},
    };
    for (const Take& t : takes) EXPECT_EQ(repBarTakeVisibility(t.flags, t.visible, t.reportActive), t.after) << t.flags;
    struct Restore {
        UINT flags;
        BOOL reportActive, shown;
    };
    const Restore restores[] = {{kBarAlways, FALSE, TRUE},      {kBarWithReports, TRUE, TRUE},
                                {kBarWithReports, FALSE, FALSE}, {0, TRUE, FALSE}};
    for (const Restore& r : restores) EXPECT_EQ(repBarShownOnRestore(r.flags, r.reportActive), r.shown) << r.flags;
}

// The bars the host was asked to show or hide, and how.
std::vector<std::pair<CControlBar*, BOOL>> g_shown;

LRESULT CALLBACK noteShownBar(LPARAM argument) {
    const auto& record = *reinterpret_cast<const tagMHSHOWCONTROLBAR*>(argument);
    // Bar and flag are copied out, so the test does not depend on how long the host's record
    // lives.
    g_shown.emplace_back(record.pBar, record.bShow);
    return 1;
}

// The bar is completed step by step: no bar, no window, no buttons, then all three. Just the last
// call may reach the hook.
TEST(ReportBars, ABarWithoutButtonsOrWindowIsNeitherShownNorHidden) {
    menuInitHook(MH_SHOWCONTROLBAR, &noteShownBar);
    // The list is global, so records from an earlier run must not count here.
    g_shown.clear();
    EXPECT_FALSE(repShowBar(nullptr, TRUE));
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CReportBar bar;
    EXPECT_FALSE(repShowBar(&bar, TRUE));
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 1517));
    EXPECT_FALSE(repShowBar(&bar, FALSE));
    // A FALSE answer alone would not do: the host must not have been asked at all.
    EXPECT_TRUE(g_shown.empty());
    const UINT buttons[] = {1536, 1601};
    ASSERT_TRUE(bar.SetButtons(buttons, 2));
    EXPECT_TRUE(repShowBar(&bar, FALSE));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].first, &bar);
    EXPECT_FALSE(g_shown[0].second);
    // The bar's window is a child and goes with the frame while the bar object on the stack still
    // exists.
    frame->DestroyWindow();
}

TEST(ReportBars, TheVisibleStateIsKeptInTheBarsProfileSection) {
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CReportBar bar;
    // Neither load below may leave the -1: each has to set nVisible to 0 or 1.
    tagREPBARSTATE record{"Report Bar 1538", -1};
    EXPECT_EQ(bar.SaveVisibleState(&record), 0);  // no window yet
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 1538));
    EXPECT_EQ(bar.SetVisibleFlags(kBarWithReports), 0u);
    // Visible while no report window is active: kept always.
    EXPECT_EQ(bar.SaveVisibleState(&record), 1);
    EXPECT_EQ(bar.GetVisibleFlags(), kBarAlways);
    EXPECT_EQ(appGetProfileInt("Report Bar 1538", "VisibleState", -1, 0), int(kBarAlways));

    // Written past the bar, which still holds kBarAlways, so the flags checked next can come from
    // nowhere but the profile.
    appWriteProfileInt("Report Bar 1538", "VisibleState", int(kBarWithReports), 0);
    EXPECT_EQ(bar.LoadVisibleState(&record), 1);
    EXPECT_EQ(bar.GetVisibleFlags(), kBarWithReports);
    EXPECT_EQ(record.nVisible, 0);  // no report window is active
    appWriteProfileInt("Report Bar 1538", "VisibleState", int(kBarAlways), 0);
    bar.LoadVisibleState(&record);
    EXPECT_EQ(record.nVisible, 1);
    frame->DestroyWindow();
}

TEST(ReportEditBar, AReportWindowsBarHoldsBothBoxesOverTheirButtonsAndATemplateWindowsOnlyTheZoomBox) {
    for (const UINT barId : {kReportEditBar, kTemplateEditBar}) {
        auto* frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Edit bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 300)));
        CZylEditBar bar;
        // Both rounds expect kReportEditBar, so for a template window the answer differs from the
        // id passed in.
        EXPECT_EQ(bar.SetBarID(barId), kReportEditBar);
        ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), barId));
        // Both kinds of bar get the same buttons, the page box's among them. That a template
        // window has no page box therefore follows from the bar's id, not from a missing button.
        const UINT buttons[] = {1531, 1532, kPageBoxId, 1533, 1534, 0, kZoomBoxId, 0, 1572, 1573};
        ASSERT_TRUE(bar.SetButtons(buttons, int(std::size(buttons))));
        bar.LayoutBoxes();

        ASSERT_TRUE(::IsWindow(bar.GetZoomBox().m_hWnd)) << barId;
        EXPECT_EQ(repGetCurrentZoomBox(), &bar.GetZoomBox());
        EXPECT_EQ(bar.GetZoomBox().GetCount(), 10);
        EXPECT_EQ(bar.GetZoomBox().GetFixedEntryCount(), 10);
        CString first, last;
        bar.GetZoomBox().GetLBText(0, first);
        bar.GetZoomBox().GetLBText(9, last);
        EXPECT_EQ(first, CString(repLoadString(kStrWholePage)));
        EXPECT_EQ(last, CString("800%"));
        EXPECT_EQ(::IsWindow(bar.GetPageBox().m_hWnd), barId == kReportEditBar);

        // Each box sits on its button, which became a separator as wide.
        struct Box {
            UINT id;
            CWnd* window;
            int width;
        };
        const Box boxes[] = {{kZoomBoxId, &bar.GetZoomBox(), kZoomBoxWidth}, {kPageBoxId, &bar.GetPageBox(), kPageBoxWidth}};
        for (const Box& box : boxes) {
            // The template window's bar has no page box to measure.
            if (!box.window->m_hWnd) continue;
            const int index = bar.CommandToIndex(box.id);
            CRect item, placed;
            bar.GetItemRect(index, &item);
            EXPECT_EQ(item.Width(), box.width) << box.id;
            // GetWindowRect answers in screen coordinates and GetItemRect in the bar's own, so the
            // box is converted before the two are compared.
            box.window->GetWindowRect(&placed);
            bar.ScreenToClient(&placed);
            EXPECT_EQ(placed.left, item.left) << box.id;
            // The top is bounded, not exact: a box taller than its button is centred to begin a
            // little above it.
            EXPECT_GE(placed.top, item.top - 3) << box.id;
            EXPECT_LE(placed.top, item.bottom) << box.id;
        }
        frame->DestroyWindow();
    }
    // Both bars are gone by now. The lookups must have forgotten their boxes, or they would hand
    // out pointers to dead objects, and the updates must cope with having no box.
    EXPECT_EQ(repGetCurrentZoomBox(), nullptr);
    EXPECT_EQ(repGetCurrentPageBox(), nullptr);
    EXPECT_EQ(repUpdateZoomBox(), 0);
    EXPECT_EQ(repRefreshZoomBox(), 0);
}

}  // namespace
