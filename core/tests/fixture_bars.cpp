/*
 * Starts the host, registers the test bitmaps and fills the main frame with tool bars owned by the
 * fixture. SetUp has to start the core before it can fetch the frame. addBar then creates, fills
 * and docks one bar at a time and settles the frame, so callers see a finished layout. TearDown
 * removes the bars and their floating frames before the host goes, and unregisters the bitmaps
 * last.
 */
#include "fixture_bars.h"

#include <afx/bars.h>

#include "zylmain/toolbar_bitmaps.h"
#include "zylmain_tests_ids.h"

tagZYLBUTTONINFO buttonRecord(UINT bitmap, int image, UINT command) {
    tagZYLBUTTONINFO record{};
    record.nBitmapID = bitmap;
    record.button.iBitmap = image;
    record.button.idCommand = int(command);
    record.button.fsState = TBSTATE_ENABLED;
    record.button.fsStyle = TBSTYLE_BUTTON;
    record.button.iString = -1;
    return record;
}

tagZYLBUTTONINFO separatorRecord(int width) {
    tagZYLBUTTONINFO record{};
    // For a separator the toolbar control reads iBitmap as a width and not as an image index.
    record.button.iBitmap = width;
    record.button.fsState = TBSTATE_ENABLED;
    record.button.fsStyle = TBSTYLE_SEP;
    record.button.iString = -1;
    return record;
}

HINSTANCE BarsFixture::resources() { return ::GetModuleHandle(nullptr); }

void BarsFixture::registerTestBitmaps() {
    HINSTANCE instance = resources();
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL4, kSmallImage, 0));
    // A large bitmap names its small counterpart in the last argument; small ones pass 0.
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_LARGE4, kLargeImage, IDB_SMALL4));
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL3, kSmallImage, 0));
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_SMALL2, kSmallImage, 0));
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_FALLBACK_SMALL, kSmallImage, 0));
    ASSERT_TRUE(CZylToolBar::RegisterBitmap(instance, IDB_FALLBACK_LARGE, kLargeImage, IDB_FALLBACK_SMALL));
}

void BarsFixture::SetUp() {
    HostFixture::SetUp();
    ASSERT_TRUE(start());
    frame = static_cast<CMainFrame*>(mainWindow());
    registerTestBitmaps();
    settle();
}

void BarsFixture::TearDown() {
    // Floating frames of the bars go with them.
    std::vector<HWND> floating;
    // The frame handles are collected while the bars still exist, since they can only be reached
    // through the bars. Each is tested again later because a frame may already have gone with its
    // bar.
    for (auto& bar : bars)
        if (bar->m_hWnd && bar->IsFloating()) floating.push_back(bar->m_pDockBar->GetParent()->m_hWnd);
    bars.clear();
    for (HWND window : floating)
        if (::IsWindow(window)) ::DestroyWindow(window);
    HostFixture::TearDown();
    CZylToolBar::UnRegisterAllBitmaps();
}

CZylToolBar* BarsFixture::addBar(UINT id, UINT side, int buttons, DWORD flags, std::unique_ptr<CZylToolBar> made) {
    auto bar = made ? std::move(made) : std::make_unique<CZylToolBar>();
    bar->SetFlags(flags);
    static const std::pair<UINT, DWORD> kAlign[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                                                    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                                                    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                                                    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};
    // A side that is not in the table falls back to the top style.
    DWORD align = CBRS_TOP;
    for (const auto& [dock, style] : kAlign)
        if (dock == side) align = style;
    EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | align | CBRS_SIZE_DYNAMIC, id));
    bar->SetSizes(kSmallButton, kSmallImage);
    std::vector<tagZYLBUTTONINFO> records;
    // Images repeat after four: six buttons use images 0, 1, 2, 3, 0, 1 and commands 40001 to
    // 40006.
    for (int i = 0; i < buttons; ++i) records.push_back(buttonRecord(1001, i % 4, 40001 + UINT(i)));
    EXPECT_TRUE(bar->SetButtonsOfToolBar(records.data(), int(records.size())));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar.get(), side);
    bars.push_back(std::move(bar));
    settle();
    // The local pointer was emptied by the move, so the bar is returned from the vector, which
    // keeps ownership.
    return bars.back().get();
}

void BarsFixture::settle() {
    drainQueue();
    if (frame && frame->m_hWnd) frame->RecalcLayout();
    // The new layout may post further messages, so the queue is drained a second time.
    drainQueue();
}

std::vector<int> commandsOf(CToolBar* bar) {
    std::vector<int> commands;
    for (int i = 0; i < bar->GetCount(); ++i) {
        TBBUTTON button{};
        bar->SendMessage(TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button));
        commands.push_back((button.fsStyle & TBSTYLE_SEP) && button.idCommand == 0 ? 0 : button.idCommand);
    }
    return commands;
}
