#pragma once
// A started core whose main frame holds the top-most tool bar (bar 7212),
// docked at the top, so that top-most mode can be entered.
#include <memory>

#include "fixture_host.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"

class TopMostFixture : public HostFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr RECT kNormal{100, 80, 900, 680};
    CMainFrame* frame = nullptr;
    std::unique_ptr<CZylToolBar> bar;
    // The bar's floating frame; null while it is docked.
    HWND floatingFrame() const;
    CRect windowRect() const;
};
