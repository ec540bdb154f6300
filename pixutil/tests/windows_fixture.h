#pragma once
// The application core started as the host starts it, with the host's
// registration and template events defined and the library's templates
// gone; the library's entry is run again by the tests that need it.
#include <afx/mdi.h>
#include <afx/view.h>
#include <hosa/hooks.h>
#include <hosa/host.h>
#include <hosa/hosa.h>

#include "fixture_host.h"
#include "library.h"
#include "templates.h"

class WindowsFixture : public HostFixture {
protected:
    static constexpr UINT kRegisterFunctions = 14005;
    static constexpr UINT kDocTemplates = 14060;

    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(start(SW_SHOWNORMAL));
        menuInitHook(kRegisterFunctions, &answerDone);
        menuInitHook(kDocTemplates, &answerDone);
    }

    void TearDown() override
    {
        pixutil::detachLibrary();
        menuExitHook(kRegisterFunctions);
        menuExitHook(kDocTemplates);
        HostFixture::TearDown();
    }

    // The library loads while the host application runs: templates at once.
    void attachRunning()
    {
        hosa::setMainWindow(mainWindow()->m_hWnd);
        hosa::setHostState(HOSA_STATE_RUNNING);
        ASSERT_TRUE(pixutil::attachLibrary(pixutil::moduleInstance()));
    }

    // The host announces code `code` of its template event.
    static void announceTemplates(DWORD code)
    {
        DWORD record[4] = {code, 0, 0, 0};
        menuCallFirstHook(kDocTemplates, reinterpret_cast<LPARAM>(record));
    }

    // Sizes the main frame so that its MDI client's client area is
    // width x height.
    void sizeMdiClient(int width, int height)
    {
        HWND frame = mainWindow()->m_hWnd;
        HWND client = static_cast<CMDIFrameWnd*>(mainWindow())->m_hWndMDIClient;
        RECT outer{}, inner{};
        ::GetWindowRect(frame, &outer);
        ::GetClientRect(client, &inner);
        ::MoveWindow(frame, outer.left, outer.top, width + (outer.right - outer.left) - inner.right,
                     height + (outer.bottom - outer.top) - inner.bottom, TRUE);
        ::GetClientRect(client, &inner);
        ASSERT_EQ(inner.right, width);
        ASSERT_EQ(inner.bottom, height);
    }

    // The size of a frame around its view's client area.
    static SIZE borderOf(const CView* view)
    {
        RECT outer{}, inner{};
        view->GetParentFrame()->GetWindowRect(&outer);
        view->GetClientRect(&inner);
        return {(outer.right - outer.left) - inner.right, (outer.bottom - outer.top) - inner.bottom};
    }

    static LRESULT CALLBACK answerDone(LPARAM) { return 1; }
};
