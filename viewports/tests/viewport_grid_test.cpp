// Grid, focus, positions and properties of the viewport window.
#include "viewport_fixture.h"

#include <kpx/monitors.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmain/zylmdi.h>

namespace mvptest {

TEST_F(ViewportTest, OneViewportAtStartLinkedToBufferOne) {
    EXPECT_TRUE(mvpIsSingleMode());
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_COUNT), 1);
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_GRIDCODE), 11);
    EXPECT_EQ(mvpGetLinkIndex(1), 1);
    tagMDIIMG* record = mvpGetViewport(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->window, viewport);
    EXPECT_EQ(reinterpret_cast<tagMDIIMG*>(GetWindowLongPtr(viewport, 2)), record);
    EXPECT_EQ(record->frame, frame);
    EXPECT_EQ(record->scaleX, 1.0);
    EXPECT_EQ(record->value158, 180u);
    EXPECT_EQ(record->kind, 1u);
    EXPECT_EQ(mvpGetIndexFromIMG(record), 1);
}

TEST_F(ViewportTest, GridChangesAndTheirRefusals) {
    struct GridCase {
        int columns, rows;
        BOOL result;
        int count;
    };
    const GridCase cases[] = {
        {6, 1, 0, 1}, {0, 1, 0, 1}, {2, 2, 1, 4}, {2, 2, 0, 4}, {3, 2, 1, 6}, {1, 1, 1, 1}, {5, 9, 1, 45},
    };
    for (const GridCase& c : cases) {
        EXPECT_EQ(mvpSetGrid(c.columns, c.rows), c.result) << c.columns << "x" << c.rows;
        EXPECT_EQ(mvpGetProperty(0, MVP_PROP_COUNT), c.count) << c.columns << "x" << c.rows;
        int windows = 0;
        for (int i = 1; i <= c.count; ++i) windows += IsWindow(mvpGetWindowIndex(i)) ? 1 : 0;
        EXPECT_EQ(windows, c.count);
    }
    EXPECT_EQ(mvpGetWindowIndex(46), nullptr);
}

TEST_F(ViewportTest, FromSingleToTwoByTwoRelinksBuffersOneToFour) {
    mvpSetLinkIndex(1, 7);
    ASSERT_TRUE(mvpSetGrid(2, 2));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(mvpGetLinkIndex(i), i);
    DWORD columns = 0, rows = 0;
    EXPECT_FALSE(mvpGetGrid(&columns, &rows));
    EXPECT_EQ(columns, 2u);
    EXPECT_EQ(rows, 2u);
}

TEST_F(ViewportTest, ToSingleModeTheFocusedViewportBecomesTheFirst) {
    ASSERT_TRUE(mvpSetGrid(2, 2));
    HWND third = mvpGetWindowIndex(3);
    mvpSetActiveViewport(3);
    ASSERT_TRUE(mvpSetGrid(1, 1));
    EXPECT_EQ(mvpGetWindowIndex(1), third);
    EXPECT_EQ(mvpGetLinkIndex(1), 3);
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_COUNT), 1);
}

TEST_F(ViewportTest, CellsOfAThreeByTwoGrid) {
    ASSERT_TRUE(mvpSetGrid(3, 2));
    RECT client{};
    mvpGetPropertyLong(0, MVP_LPROP_VIEWRECT, &client);
    // The cells share the client area; the last column and row take the rest.
    HWND last = mvpGetWindowIndex(6);
    RECT r;
    GetWindowRect(last, &r);
    HWND grid = reinterpret_cast<HWND>(mvpGetProperty(1, MVP_PROP_GRIDVIEW));
    MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 2 * (client.right / 3) + GetSystemMetrics(SM_CXBORDER));
    EXPECT_LE(r.right, client.right);
    EXPECT_GE(r.right, client.right - 2 * GetSystemMetrics(SM_CXBORDER) - 1);
}

TEST_F(ViewportTest, IndexAndPositionConversions) {
    ASSERT_TRUE(mvpSetGrid(2, 1));
    EXPECT_EQ(mvpGetIndexFromXY(2, 1), 0);  // x counts rows
    EXPECT_EQ(mvpGetIndexFromXY(1, 2), 2);
    ASSERT_TRUE(mvpSetGrid(3, 2));
    struct XY {
        int index;
        DWORD x, y;
    };
    for (XY c : {XY{1, 1, 1}, XY{2, 2, 1}, XY{3, 1, 2}, XY{6, 2, 3}}) {
        DWORD x = 0, y = 0;
        EXPECT_TRUE(mvpGetXYFromIndex(c.index, &x, &y));
        EXPECT_EQ(x, c.x) << c.index;
        EXPECT_EQ(y, c.y) << c.index;
        EXPECT_EQ(mvpGetIndexFromXY(int(c.x), int(c.y)), c.index);
    }
    DWORD x = 0, y = 0;
    EXPECT_FALSE(mvpGetXYFromIndex(0, &x, &y));
    EXPECT_FALSE(mvpGetXYFromIndex(7, &x, &y));
    EXPECT_TRUE(mvpIsValidLinkIndex(6));
    EXPECT_FALSE(mvpIsValidLinkIndex(7));
}

TEST_F(ViewportTest, DualScreenCarriesTheFocusApart) {
    ASSERT_TRUE(mvpSetGrid(2, 2));
    mvpSetActiveViewport(2);
    EXPECT_EQ(mvpShowDualScreen(TRUE), FALSE);
    EXPECT_TRUE(mvpIsDualScreen());
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_FOCUS), 2);  // the dual-screen focus
    EXPECT_EQ(mvpGetProperty(-1, MVP_PROP_LINK), 2);
    mvpSetActiveViewport(3);
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_FOCUS), 3);
    EXPECT_EQ(mvpShowDualScreen(FALSE), TRUE);
    EXPECT_EQ(mvpGetFocusIndex(), 3);
}

TEST_F(ViewportTest, PropertiesAnswerTheirEmptyValuesAndRefuseInconsistentSettings) {
    ASSERT_TRUE(mvpSetGrid(2, 2));
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_WINDOW), -1);
    EXPECT_EQ(mvpGetProperty(0, 6), -1);
    EXPECT_EQ(mvpGetProperty(9, MVP_PROP_LINK), -1);
    EXPECT_EQ(mvpSetProperty(9, MVP_PROP_LINK, 3), -1);
    EXPECT_EQ(mvpSetProperty(0, MVP_PROP_FRAMEEXTRAX, 5), 5);
    EXPECT_NE(mvpGetProperty(0, MVP_PROP_FRAMEEXTRAX), 5);
    // The grid's numbers change only through the grid functions.
    struct Refused {
        int id;
        LONG_PTR value;
        LONG_PTR kept;
    };
    for (Refused r : {Refused{MVP_PROP_COUNT, 9, 4}, Refused{MVP_PROP_GRIDCODE, 33, 22}, Refused{MVP_PROP_COLUMNS, 5, 2},
                      Refused{MVP_PROP_ROWS, 7, 2}, Refused{MVP_PROP_FOCUS, 5, mvpGetProperty(0, MVP_PROP_FOCUS)},
                      Refused{MVP_PROP_DUALSCREEN, 3, 0}}) {
        EXPECT_EQ(mvpSetProperty(0, r.id, r.value), r.value);
        EXPECT_EQ(mvpGetProperty(0, r.id), r.kept) << "property " << r.id;
    }
    EXPECT_EQ(mvpSetProperty(0, MVP_PROP_USER1, 1234), 1234);
    EXPECT_EQ(mvpGetProperty(0, MVP_PROP_USER1), 1234);
    EXPECT_EQ(mvpSetProperty(0, MVP_PROP_FOCUS, 4), 4);
    EXPECT_EQ(mvpGetFocusIndex(), 4);
}

TEST_F(ViewportTest, LinkListsMustCoverEveryViewport) {
    ASSERT_TRUE(mvpSetGrid(2, 1));
    MVPLINK three[3] = {{1, 5}, {2, 6}, {3, 7}};
    EXPECT_FALSE(mvpSetLinkList(three, 3));
    EXPECT_EQ(mvpGetLinkIndex(1), 1);
    MVPLINK two[2] = {{1, 5}, {2, 6}};
    EXPECT_TRUE(mvpSetLinkList(two, 2));
    MVPLINK out[2]{};
    EXPECT_EQ(mvpGetLinkList(out), 2);
    EXPECT_EQ(out[1].buffer, 6u);
}

TEST_F(ViewportTest, SynchronisationEnumeratesTheFollowersOnce) {
    ASSERT_TRUE(monSetGrid(1, 2, 2));  // through the engine, which keeps its views in step
    ASSERT_EQ(mvpGetProperty(0, MVP_PROP_COUNT), 4);
    ASSERT_NE(mvpGetWindowIndex(3), mvpGetWindowIndex(4));
    HWND source = mvpGetWindowIndex(1);
    // The source's engine view does not allow synchronisation: nobody follows.
    EXPECT_FALSE(mvpInitSyncronisation(source, FALSE, nullptr));
    EXPECT_EQ(mvpGetSyncronizedHWND(), nullptr);
    mvpExitSyncronisation();
    for (int view = 1; view <= 4; ++view) viewSetProp(view, KPX_VIEW_SYNCHRONISED, view != 4);
    EXPECT_TRUE(mvpInitSyncronisation(source, FALSE, nullptr));
    EXPECT_EQ(mvpGetSyncronizedHWND(), mvpGetWindowIndex(2));
    EXPECT_EQ(mvpGetSyncronizedHWND(), mvpGetWindowIndex(3));
    EXPECT_EQ(mvpGetSyncronizedHWND(), nullptr);
    EXPECT_EQ(mvpGetSyncronizedHWND(), nullptr);
    EXPECT_EQ(mvpGetSyncronizedHWND(), mvpGetWindowIndex(2));  // starts again
    mvpExitSyncronisation();
}

}  // namespace mvptest

namespace mvptest {

// Closing image buffers as sub-documents: protected and modified buffers
// stay unless the close is forced.
TEST_F(ViewportTest, ClosingSubDocumentsKeepsProtectedAndModifiedBuffers) {
    auto* window = static_cast<CZylMDI*>(CWnd::FromHandlePermanent(frame));
    ASSERT_NE(window, nullptr);
    for (WORD b : {WORD(2), WORD(3), WORD(4)}) makeGreyImage(b, 8, 8);
    imgSetProtection(2, TRUE);
    window->SetModifiedSubDocFlag(TRUE, 3);
    struct CloseCase {
        int ask;
        DWORD buffer;
        DWORD result;
        bool kept;
    };
    const CloseCase cases[] = {
        {0, 2, 2, true},                 // protected
        {0, 3, 2, true},                 // modified, nobody asked
        {0, 4, 1, false},                // plain
        {MVP_CLOSE_FORCE, 2, 1, false},  // forced
        {MVP_CLOSE_FORCE, 3, 1, false},
    };
    for (const CloseCase& c : cases) {
        EXPECT_EQ(window->CloseSubDoc(c.ask, 0, c.buffer), c.result) << c.buffer;
        EXPECT_EQ(bmpGetType(WORD(c.buffer)) != 0, c.kept) << c.buffer;
    }
}

// Buffer numbers travel whole: the engine reads the high byte of a buffer
// reference as a region of the buffer in the low byte (so 0x0105 is a
// region of buffer 5 there), and the library neither cuts nor changes it.
TEST_F(ViewportTest, BufferReferencesTravelWhole) {
    auto* window = static_cast<CZylMDI*>(CWnd::FromHandlePermanent(frame));
    ASSERT_NE(window, nullptr);
    makeGreyImage(5, 8, 8);
    ASSERT_TRUE(mvpSetLinkIndex(1, 0x0105));
    EXPECT_EQ(mvpGetLinkIndex(1), 0x0105);
    EXPECT_EQ(mvpGetViewport(1)->buffer, 0x0105);
    EXPECT_EQ(mvpGetProperty(1, MVP_PROP_LINK), 0x0105);
    window->SetModifiedSubDocFlag(TRUE, 0x0105);
    EXPECT_TRUE(window->IsModifiedSubDoc(5));
    // 0xFFFF and above stand for the image manager's current buffer, not
    // for a buffer of their own.
    EXPECT_EQ(window->IsModifiedSubDoc(0x10005), window->IsModifiedSubDoc(window->GetActiveSubDoc()));
    imgSetProtection(5, TRUE);
    EXPECT_EQ(window->CloseSubDoc(0, 0, 0x0105), 2u);
    EXPECT_NE(bmpGetType(5), 0);
    imgSetProtection(5, FALSE);
}

// The frame's tracking size: free while the viewport shows nothing, from
// 100 x 100 up to the MDI client area once it shows an image; a restore in
// progress is let through once.
TEST_F(ViewportTest, TrackingSizeIsLimitedToTheClientAreaWithAnImage) {
    auto query = [&] {
        MINMAXINFO info{};
        info.ptMinTrackSize = POINT{1, 1};
        info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        SendMessage(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    };
    bmpFree(1);
    mvpUpdateView(1, TRUE);
    drainMessages();
    MINMAXINFO empty = query();
    EXPECT_NE(empty.ptMinTrackSize.x, 100);
    makeShownImage(1, 64, 48);
    RECT client{};
    GetWindowRect(GetParent(frame), &client);
    MINMAXINFO limited = query();
    EXPECT_EQ(limited.ptMinTrackSize.x, 100);
    EXPECT_EQ(limited.ptMinTrackSize.y, 100);
    EXPECT_EQ(limited.ptMaxTrackSize.x, client.right - client.left);
    EXPECT_EQ(limited.ptMaxTrackSize.y, client.bottom - client.top);
    // Restoring: the first query is free, the next one limited again.
    SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    drainMessages();
    EXPECT_NE(query().ptMinTrackSize.x, 100);
    EXPECT_EQ(query().ptMinTrackSize.x, 100);
}

// The focus moves: the viewport that had it is drawn as an inactive one.
TEST_F(ViewportTest, TheViewportLeavingTheFocusLosesTheActiveCaption) {
    ASSERT_TRUE(mvpSetGrid(2, 1));
    mvpSetActiveViewport(1);
    drainMessages();
    HWND grid = reinterpret_cast<HWND>(mvpGetProperty(-1, MVP_PROP_GRIDVIEW));
    RECT first{}, second{};
    GetWindowRect(mvpGetWindowIndex(1), &first);
    GetWindowRect(mvpGetWindowIndex(2), &second);
    MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&first), 2);
    MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&second), 2);
    // A point of each caption, left of its centred text.
    const int above = GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2;
    const std::vector<POINT> captions{{first.left + 3, first.top - above}, {second.left + 3, second.top - above}};
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION), inactive = GetSysColor(COLOR_INACTIVECAPTION);
    ASSERT_NE(active, inactive);
    EXPECT_EQ(pixels(grid, captions), (std::vector<COLORREF>{active, inactive}));
    mvpSetActiveViewport(2);
    EXPECT_EQ(pixels(grid, captions), (std::vector<COLORREF>{inactive, active}));
}

namespace {

std::string windowText(HWND window) {
    char text[256] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

}  // namespace

// The window's caption follows the shown buffer's title as the base
// library announces it (host event 14033), also when the image is deleted.
TEST_F(ViewportTest, CaptionFollowsTheShownBuffersTitle) {
    makeShownImage(1, 64, 48);
    imgSetPropStr(1, 1, "cells.tif");
    drainMessages();
    EXPECT_NE(windowText(frame).find("cells.tif"), std::string::npos) << windowText(frame);
    ASSERT_TRUE(imgDelete(1));
    drainMessages();
    EXPECT_EQ(windowText(frame).find("cells.tif"), std::string::npos) << windowText(frame);
    EXPECT_NE(windowText(frame).find("Untitled"), std::string::npos) << windowText(frame);
}

}  // namespace mvptest
