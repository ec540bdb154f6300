#pragma once
// A frame with a status bar and tool bars docked along its top, in an
// application whose profile is a file of the test's folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "afx/bars.h"
#include "afx/winapp.h"
#include "app_fixture.h"
#include "orvtest/orvtest.h"

namespace barstest {

constexpr int kBars = 6;
constexpr UINT kFirstBarId = 0xE810;
inline const UINT kButtons[] = {0x8001, 0x8002, 0, 0x8003, 0x8004, 0x8005};
inline const UINT kIndicators[] = {0, 0x8100};

class BarApp : public CWinApp {
public:
    explicit BarApp(const std::string& profile) : CWinApp("BarTest"), m_profile(profile) {
        m_pszProfileName = m_profile.c_str();
    }
    std::string m_profile;
};

class BarFrame : public CFrameWnd {
public:
    CToolBar m_bars[kBars];
    CStatusBar m_status;

    // `barStyle` is added to every tool bar's style.
    BOOL Build(DWORD barStyle = 0) {
        if (!Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW, CRect(100, 100, 900, 700))) return FALSE;
        if (!m_status.Create(this) || !m_status.SetIndicators(kIndicators, 2)) return FALSE;
        EnableDocking(CBRS_ALIGN_ANY);
        for (int i = 0; i < kBars; ++i) {
            CToolBar& bar = m_bars[i];
            if (!bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC | barStyle,
                            kFirstBarId + UINT(i)))
                return FALSE;
            bar.SetButtons(kButtons, 6);
            bar.EnableDocking(CBRS_ALIGN_ANY);
            DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
        }
        ShowWindow(SW_SHOWNA);
        return TRUE;
    }
    // Docked bars in client coordinates; floating ones as their frame's
    // window rectangle on the screen.
    CRect Place(CControlBar& bar) {
        CRect r;
        if (bar.IsFloating()) {
            bar.m_pDockBar->GetParent()->GetWindowRect(&r);
        } else {
            bar.GetWindowRect(&r);
            ScreenToClient(&r);
        }
        return r;
    }
};

inline std::string text(const CRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// An application with its profile in the test's folder; the last frame
// made by NewFrame is its main window, destroyed after the test.
class BarsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile = (orvtest::tempDir() / "bars.ini").string();
        m_app = std::make_unique<BarApp>(m_profile);
    }
    void TearDown() override {
        if (m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
        // Destroying the main window posts WM_QUIT: no later loop may see it.
        drainQueue();
    }
    // A built and laid out frame of class `Frame`, the application's main window.
    template <class Frame = BarFrame>
    Frame* NewFrame(DWORD barStyle = 0) {
        auto* f = new Frame;
        EXPECT_TRUE(f->Build(barStyle));
        f->RecalcLayout();
        m_app->m_pMainWnd = f;
        return f;
    }
    // The application's idle processing, every round of it.
    void Idle() {
        for (LONG count = 0; m_app->OnIdle(count); ++count) {}
    }
    std::string m_profile;
    std::unique_ptr<BarApp> m_app;
};

}  // namespace barstest
