/*
 * Starts the core from a stored normal rectangle and docks one tool bar into its main frame for
 * the tests. TearDown destroys the bar before the base fixture's own teardown.
 */
#include "fixture_topmost.h"

#include <afx/bars.h>

void TopMostFixture::SetUp() {
    HostFixture::SetUp();
    storeMainWindowState(1, kNormal);
    ASSERT_TRUE(start());
    frame = static_cast<CMainFrame*>(mainWindow());
    bar = std::make_unique<CZylToolBar>();
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 7212));
    bar->SetWindowText("Top-most");
    bar->SetFlags(ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar.get());
    drainQueue();
}

void TopMostFixture::TearDown() {
    // Fetched before the reset, because floatingFrame() asks the bar and returns null once it is
    // gone.
    HWND floating = floatingFrame();
    bar.reset();
    if (floating) ::DestroyWindow(floating);
    HostFixture::TearDown();
}

HWND TopMostFixture::floatingFrame() const {
    return bar && bar->IsFloating() ? bar->m_pDockBar->GetParent()->m_hWnd : nullptr;
}

CRect TopMostFixture::windowRect() const {
    CRect r;
    frame->GetWindowRect(&r);
    return r;
}
