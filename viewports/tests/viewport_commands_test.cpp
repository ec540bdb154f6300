// The library's commands as the host runs them: the command table, texts
// and labels, state answers, targets, zoom steps and the macro lines.
#include "viewport_fixture.h"

#include <hosa/arguments.h>
#include <hosa/commands.h>
#include <kpx/camera.h>
#include <kpx/monitors.h>
#include <kpx/properties.h>

namespace mvptest {

namespace {

constexpr UINT kSetOrigin = 4750, kZoomAuto = 4810, kImageBar = 4821, kSingleView = 4825, kTileView = 4826,
               kToggleView = 4833, kViewImage = 4853, kZoomIn = 4856, kZoomOut = 4857, kAdjustWindow = 4858,
               kAdjustZoom = 4859;

// Runs a command through the host; `arguments` make it a macro call.
LRESULT run(UINT id, DWORD flags = 0, const std::vector<LONG_PTR>* arguments = nullptr) {
    std::vector<tagHOSAARG> list;
    if (arguments)
        for (LONG_PTR value : *arguments) list.push_back(tagHOSAARG{FALSE, value, nullptr});
    const tagHOSAARGS args{UINT(list.size()), list.data()};
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = id;
    record.nFlags = flags;
    if (arguments) {
        record.nFlags |= HOSACMD_ARGUMENTS;
        record.lArgument = reinterpret_cast<LPARAM>(&args);
    }
    const LRESULT result = HOSASendCommand(&record);
    drainMessages();
    return result;
}

LRESULT state(UINT id, DWORD flags = 0) { return run(id, flags | HOSACMD_QUERYSTATE); }

LRESULT macro(UINT id, std::vector<LONG_PTR> arguments) { return run(id, 0, &arguments); }

void select(WORD buffer, bool on) {
    long long value = on ? 1 : 0;
    kpxSetProperty(buffer, KPX_PROPERTY_SELECTED, KPX_PROP_INTEGER, &value, sizeof value);
}

UINT greyedItemsOf(HMENU menu) {
    UINT greyed = 0;
    for (int item = 0; item < GetMenuItemCount(menu); ++item)
        if (GetMenuState(menu, UINT(item), MF_BYPOSITION) & MF_GRAYED) ++greyed;
    return greyed;
}

class ViewportCommands : public ViewportRecordingTest {
protected:
    // An 800 x 600 image at zoom 1 in a smaller window, scrolled a page
    // right and down.
    void showScrolledImage() {
        makeShownImage(1, 800, 600);
        sizeFrame(300, 250);
        viewSetZoom(1, 1.0);
        drainMessages();
        SendMessage(viewport, WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        SendMessage(viewport, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        drainMessages();
    }
};

}  // namespace

TEST_F(ViewportCommands, TableRowsTextsAndLabels) {
    struct Row {
        UINT id, help, flags, prototype;
        bool handler;
    };
    const Row rows[] = {
        {kSetOrigin, 12200, 0x1000, 10500, true},  {kAdjustWindow, 30052, 0x1000, 10765, true},
        {kAdjustZoom, 30053, 0x1000, 10770, true}, {kZoomAuto, 12300, 0x1000, 10505, true},
        {4855, 30049, 0x20000, 10750, false},      {kZoomIn, 30050, 0x1000, 10755, true},
        {kZoomOut, 30051, 0x1000, 10760, true},    {kViewImage, 12301, 0x1000, 10555, true},
        {kImageBar, 30042, 0x1000, 10620, true},   {kSingleView, 30045, 0x1000, 10660, true},
        {kTileView, 30046, 0x1000, 10665, true},   {kToggleView, 30048, 0x1200, 10740, true},
    };
    WORD tag = 0;
    for (const Row& r : rows) {
        tagHOSAFUNC row{};
        ASSERT_TRUE(HOSAGetFuncInfo(r.id, &row)) << r.id;
        EXPECT_EQ(row.nHelpID, r.help) << r.id;
        EXPECT_EQ(row.nFlags, r.flags) << r.id;
        EXPECT_EQ(row.nStringID, r.prototype) << r.id;
        EXPECT_EQ(row.pfnHandler != nullptr, r.handler) << r.id;
        if (tag == 0) tag = row.nTag;
        EXPECT_EQ(row.nTag, tag) << "one tag word in every row";
    }
    // The label of the toggle follows the grid.
    char label[64] = "";
    ASSERT_GT(HOSAGetMenuLabel(kToggleView, label, sizeof label, 0, 0), 0);
    EXPECT_STREQ(label, "&Tile View");
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    drainMessages();
    HOSAGetMenuLabel(kToggleView, label, sizeof label, 0, 0);
    EXPECT_STREQ(label, "&Single View");
}

TEST_F(ViewportCommands, ZoomStepsThroughOneAndTheirLimits) {
    viewSetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0);
    struct Step {
        UINT command;
        double from, to;
        LRESULT state;
        const char* line;  // recorded from the focus: view 0
    };
    const Step steps[] = {
        {kZoomIn, 0.75, 1.0, 1, "ZoomIn(0);\r\n"},   {kZoomOut, 1.5, 1.0, 1, "ZoomOut(0);\r\n"},
        {kZoomIn, 2.0, 4.0, 1, "ZoomIn(0);\r\n"},    {kZoomOut, 0.5, 0.25, 1, "ZoomOut(0);\r\n"},
        {kZoomIn, 16.0, 32.0, 1, "ZoomIn(0);\r\n"},  {kZoomIn, 32.0, 64.0, 2, "ZoomIn(0);\r\n"},
        {kZoomOut, 0.04, 0.02, 1, "ZoomOut(0);\r\n"}, {kZoomOut, 0.02, 0.01, 2, "ZoomOut(0);\r\n"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(viewSetZoom(1, s.from));
        drainMessages();
        recorded();
        EXPECT_EQ(state(s.command), s.state) << s.from;
        // A zoom that is set answers 1 and is recorded, also from 1.0 up.
        EXPECT_EQ(run(s.command), 1) << s.from;
        EXPECT_DOUBLE_EQ(viewGetZoom(1), s.to) << s.from;
        EXPECT_DOUBLE_EQ(mvpGetZoom(1), s.to) << s.from;
        EXPECT_EQ(recorded(), s.line) << s.from;
    }
    // A macro call at zoom 40 reaches the limit; the view given is recorded.
    viewSetZoom(1, 40.0);
    recorded();
    EXPECT_EQ(macro(kZoomIn, {1}), 1);
    EXPECT_DOUBLE_EQ(viewGetZoom(1), 64.0);
    EXPECT_EQ(recorded(), "ZoomIn(1);\r\n");
}

TEST_F(ViewportCommands, ZoomAutoAndFitZoom) {
    viewSetZoom(1, 4.0);
    EXPECT_EQ(state(kZoomAuto), 9);
    EXPECT_EQ(state(kZoomAuto, HOSACMD_CONTEXTMENU), 9);
    // -1 is the omitted argument: the engine's focused view.
    EXPECT_EQ(macro(kZoomAuto, {-1}), 1);
    EXPECT_NE(viewGetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0), 0);
    EXPECT_EQ(recorded(), "ZoomAuto(1);\r\n");
    EXPECT_EQ(state(kZoomAuto, HOSACMD_CONTEXTMENU), 5);
    // The fit zoom of a small image is 1.0: from 4.0 it is set and recorded.
    viewSetZoom(1, 4.0);
    recorded();
    EXPECT_EQ(state(kAdjustZoom), 1);
    EXPECT_EQ(run(kAdjustZoom), 1);
    EXPECT_DOUBLE_EQ(viewGetZoom(1), 1.0);
    EXPECT_EQ(recorded(), "AdjustImageZoom(0);\r\n");
    // An empty buffer cannot be fitted.
    mvpSetLinkIndex(1, 5);
    viewSetImage(1, 5);
    drainMessages();
    EXPECT_EQ(state(kAdjustZoom), 2);
}

TEST_F(ViewportCommands, SingleTileAndToggleView) {
    // One viewport: single view is off, tile view and the toggle on.
    EXPECT_EQ(state(kSingleView), 2);
    EXPECT_EQ(state(kTileView), 1);
    EXPECT_EQ(state(kToggleView), 1);
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    drainMessages();
    EXPECT_EQ(state(kSingleView), 1);
    EXPECT_EQ(state(kTileView), 2);
    EXPECT_EQ(state(kToggleView), 1);
    recorded();
    EXPECT_EQ(run(kToggleView), 1);
    EXPECT_TRUE(mvpIsSingleMode());
    EXPECT_EQ(recorded(), "SingleView(1);\r\n");
    EXPECT_EQ(run(kToggleView), 1);
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_COUNT), 4);
    EXPECT_EQ(recorded(), "TileView(1);\r\n");
    // A monitor the engine does not have is no target: the command is off.
    const std::vector<LONG_PTR> noMonitor{7};
    EXPECT_EQ(run(kSingleView, HOSACMD_QUERYSTATE, &noMonitor), 2);
    const std::vector<LONG_PTR> first{1};
    EXPECT_EQ(run(kSingleView, HOSACMD_QUERYSTATE, &first), 1);
}

TEST_F(ViewportCommands, SeveralSelectedViewsZoomEachWithItsOwnLine) {
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    for (WORD b = 2; b <= 4; ++b) makeGreyImage(b, 64, 48);
    for (int v = 1; v <= 4; ++v) viewSetZoom(v, 1.0);
    drainMessages();
    select(2, true);
    select(3, true);
    recorded();
    EXPECT_EQ(state(kZoomIn), 1);
    EXPECT_EQ(run(kZoomIn), 1);
    EXPECT_DOUBLE_EQ(viewGetZoom(1), 1.0);
    EXPECT_DOUBLE_EQ(viewGetZoom(2), 2.0);
    EXPECT_DOUBLE_EQ(viewGetZoom(3), 2.0);
    EXPECT_EQ(recorded(), "ZoomIn(2);\r\nZoomIn(3);\r\n");
    EXPECT_EQ(run(kZoomAuto), 1);
    EXPECT_EQ(recorded(), "ZoomAuto(2);\r\nZoomAuto(3);\r\n");
    select(2, false);
    select(3, false);
}

TEST_F(ViewportCommands, SetOriginScrollsBackToTheTopLeftCorner) {
    showScrolledImage();
    tagMDIIMG* record = mvpGetViewport(1);
    ASSERT_EQ(record->scrollX, 50);
    ASSERT_EQ(record->scrollY, 50);
    EXPECT_EQ(state(kSetOrigin), 1);
    recorded();
    // SetOrigin(0): view 0 is none of the engine's, so the window's focus.
    EXPECT_EQ(macro(kSetOrigin, {0}), 1);
    EXPECT_EQ(record->scrollX, 0);
    EXPECT_EQ(record->scrollY, 0);
    EXPECT_EQ(viewGetScroll(1), 0u);
    EXPECT_EQ(recorded(), "SetOrigin(1);\r\n");
    // Nothing to move at an automatic zoom.
    viewSetZoom(1, 0.0);
    drainMessages();
    EXPECT_EQ(state(kSetOrigin), 2);
}

TEST_F(ViewportCommands, AdjustWindowFitsTheFrameToTheImage) {
    makeShownImage(1, 200, 150);
    sizeFrame(500, 450);
    viewSetZoom(1, 1.0);
    drainMessages();
    EXPECT_EQ(state(kAdjustWindow), 1);
    EXPECT_EQ(run(kAdjustWindow), 1);
    drainMessages();
    RECT client;
    GetClientRect(viewport, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    // Fitted already: nothing to do.
    EXPECT_EQ(run(kAdjustWindow), 2);
}

// While the camera shows live in the focused view, the window may be neither
// moved, sized nor minimised, and the commands that move or replace its
// display are off; the window's activation realises the live palette.
TEST_F(ViewportCommands, LiveDisplayInTheFocusLocksTheWindow) {
    showScrolledImage();
    HMENU systemMenu = GetSystemMenu(frame, FALSE);
    ASSERT_NE(systemMenu, nullptr);
    const int items = GetMenuItemCount(systemMenu);
    ASSERT_GT(items, 0);
    auto greyedItems = [&] {
        SendMessage(frame, WM_INITMENUPOPUP, WPARAM(systemMenu), MAKELPARAM(0, TRUE));
        return greyedItemsOf(systemMenu);
    };
    // The child's own activation message, as the client sends it when the
    // window comes to the front.
    auto activatedPaletteType = [&] {
        SendMessage(frame, WM_MDIACTIVATE, 0, LPARAM(frame));
        drainMessages();
        return palGetActivPaletteType();
    };
    struct Case {
        const char* what;
        BOOL running;
        int view;
        bool locked;
    } cases[] = {{"no acquisition", FALSE, 0, false},
                 {"live in the focused view", TRUE, int(viewGetFocus()), true},
                 {"live in another view", TRUE, int(viewGetFocus()) + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kpxSimulateAcquisition(c.running, 1, c.view);
        EXPECT_EQ(greyedItems() == UINT(items), c.locked);
        EXPECT_EQ((GetMenuState(systemMenu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED) != 0, c.locked);
        EXPECT_EQ(state(kSetOrigin), c.locked ? 2 : 1);
        EXPECT_EQ(state(kViewImage), c.locked ? 2 : 1);
        EXPECT_EQ(state(kImageBar), c.locked ? 2 : 1);
        EXPECT_EQ(activatedPaletteType(), c.running ? DWORD(PAL_TYPE_LIVE) : DWORD(PAL_TYPE_FULL));
        GetSystemMenu(frame, TRUE);
        systemMenu = GetSystemMenu(frame, FALSE);
    }
    kpxSimulateAcquisition(FALSE, 0, 0);
    // A grid of several viewports realises the tile palette.
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    drainMessages();
    EXPECT_EQ(activatedPaletteType(), DWORD(PAL_TYPE_TILE));
}

}  // namespace mvptest
