/*
 * Reads the bars of a frame into a value that tests can compare and print, and builds the
 * arrangement they start from. layoutOf takes the rows from the four dock bars, then the floating
 * and hidden sets from the frame's list of control bars. makeLayout docks, floats and hides bars
 * one after another and settles the frame at the end, so the layout is ready to be read when it
 * returns.
 */
#include "fixture_bar_layout.h"

#include <afx/bars.h>

void PrintTo(const BarLayout& layout, std::ostream* out) {
    for (const auto& [dock, rows] : layout.rows) {
        *out << dock << ":";
        for (const auto& row : rows) {
            *out << " [";
            for (UINT id : row) *out << " " << id;
            *out << " ]";
        }
        *out << "; ";
    }
    *out << "floating:";
    for (UINT id : layout.floating) *out << " " << id;
    *out << "; hidden:";
    for (UINT id : layout.hidden) *out << " " << id;
}

BarLayout layoutOf(CFrameWnd* frame) {
    BarLayout layout;
    for (UINT dockId = AFX_IDW_DOCKBAR_TOP; dockId <= AFX_IDW_DOCKBAR_BOTTOM; ++dockId) {
        auto* dock = DYNAMIC_DOWNCAST(CDockBar, frame->GetControlBar(dockId));
        if (!dock) continue;
        std::vector<UINT> row;
        for (INT_PTR i = 0; i < dock->m_arrBars.GetSize(); ++i) {
            void* entry = dock->m_arrBars[i];
            // Placeholders are not bar pointers, so they must be skipped before the cast below.
            if (CDockBar::IsPlaceholder(entry)) continue;
            // A null entry ends a row. The entries null, A, B, null, C, null give the rows {A, B}
            // and {C}; empty rows are dropped.
            if (!entry) {
                if (!row.empty()) layout.rows[dockId].push_back(row);
                row.clear();
                continue;
            }
            row.push_back(UINT(static_cast<CControlBar*>(entry)->GetDlgCtrlID()));
        }
        if (!row.empty()) layout.rows[dockId].push_back(row);
    }
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        if (bar->IsDockBar() || !bar->m_hWnd) continue;
        const UINT id = UINT(bar->GetDlgCtrlID());
        if (bar->IsFloating()) layout.floating.insert(id);
        // A bar can be in more than one part of the layout: a hidden docked bar still appears in
        // its row.
        if (!WillBarBeVisible(bar)) layout.hidden.insert(id);
    }
    return layout;
}

void BarLayoutFixture::makeLayout(UINT reservedId) {
    CZylToolBar* first = addBar(kTopFirst, AFX_IDW_DOCKBAR_TOP, 3);
    CZylToolBar* second = addBar(kTopSecond, AFX_IDW_DOCKBAR_TOP, 2);
    // Moves the second bar into the row of the first, which gives the top side a row of two.
    DockLeftOf(second, first);
    addBar(kTopRow2, AFX_IDW_DOCKBAR_TOP, 2);
    addBar(kBottom, AFX_IDW_DOCKBAR_BOTTOM, 4);
    CZylToolBar* left = addBar(kLeft, AFX_IDW_DOCKBAR_LEFT, 2);
    addBar(kRight, AFX_IDW_DOCKBAR_RIGHT, 2);
    CZylToolBar* floating = addBar(kFloating, AFX_IDW_DOCKBAR_TOP, 2);
    frame->FloatControlBar(floating, CPoint(300, 260), CBRS_ALIGN_TOP);
    CZylToolBar* hidden = addBar(kHidden, AFX_IDW_DOCKBAR_TOP, 1);
    frame->ShowControlBar(hidden, FALSE, FALSE);
    auto reserved = std::make_unique<CZylToolBar>();
    reserved->SetFlags(ZYLBAR_SAVESTATE | ZYLBAR_WANTVISIBLE);
    reserved->SetBarKey(kReservedKey);
    ASSERT_TRUE(reserved->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_SIZE_DYNAMIC, reservedId));
    reserved->SetSizes(kSmallButton, kSmallImage);
    const tagZYLBUTTONINFO records[] = {buttonRecord(1002, 0, 40050), buttonRecord(1002, 1, 40051)};
    ASSERT_TRUE(reserved->SetButtonsOfToolBar(records, 2));
    reserved->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(reserved.get(), AFX_IDW_DOCKBAR_LEFT);
    DockLeftOf(reserved.get(), left);
    // The fixture takes ownership here; the raw pointer held by the frame's docking code stays
    // valid because the bar itself does not move.
    bars.push_back(std::move(reserved));
    settle();
}

std::string BarLayoutFixture::barFile() {
    char path[MAX_PATH] = "";
    EXPECT_TRUE(barGetActiveProfile(path, sizeof path));
    return path;
}
