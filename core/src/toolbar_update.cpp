// Button states: the check rule, pressing, and the update pass that asks
// the command routing for each button's state and survives a bar that is
// rebuilt or destroyed inside it.
#include <afx/exception.h>

#include "toolbar_internal.h"

using zylmain::isSeparator;

namespace {

// The tool-bar command-UI record of one update pass. Passes may nest; each
// record names the one it interrupted.
class ToolbarCmdUI;
ToolbarCmdUI* passInProgress = nullptr;

bool isFlatBar(const CToolBar* bar) { return (bar->GetStyle() & TBSTYLE_FLAT) != 0; }

// The check rule on a style word as GetButtonStyle gives it.
UINT checkedStyle(UINT style, int check, bool flat) {
    if ((style & TBBS_CHECKED) && (style & TBBS_PRESSED) && check != 1) style &= ~TBBS_PRESSED;
    style &= ~UINT(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1) {
        if (zylmain::checkedEqualPressed())
            style |= TBBS_PRESSED;
        else
            style |= flat ? TBBS_CHECKED | TBBS_PRESSED : TBBS_CHECKED;
    } else if (check == 2) {
        style |= TBBS_INDETERMINATE;
    }
    return style;
}

// Writes a button's new style when it differs (on a flat bar the pressed
// bit alone does not count); a flat bar's button is repainted.
void writeStyle(CToolBar* bar, int index, UINT style) {
    const UINT now = bar->GetButtonStyle(index);
    const bool flat = isFlatBar(bar);
    const UINT ignored = flat ? UINT(TBBS_PRESSED) : 0;
    if ((now & ~ignored) == (style & ~ignored)) return;
    bar->SetButtonStyle(index, style);
    if (flat) {
        CRect item;
        bar->GetItemRect(index, &item);
        bar->InvalidateRect(&item, TRUE);
    }
}

class ToolbarCmdUI : public CCmdUI {
public:
    explicit ToolbarCmdUI(CZylToolBar* bar) : m_pPrevious(passInProgress) {
        m_pOther = bar;
        m_nIndexMax = UINT(bar->GetCount());
        passInProgress = this;
    }
    ~ToolbarCmdUI() override { passInProgress = m_pPrevious; }
    ToolbarCmdUI(const ToolbarCmdUI&) = delete;
    ToolbarCmdUI& operator=(const ToolbarCmdUI&) = delete;

    CZylToolBar* bar() const { return static_cast<CZylToolBar*>(m_pOther); }

    void Enable(BOOL on) override {
        m_bEnableChanged = TRUE;
        if (!stillValid()) return;
        UINT style = bar()->GetButtonStyle(int(m_nIndex)) & ~UINT(TBBS_DISABLED);
        if (!on) style = (style | TBBS_DISABLED) & ~UINT(TBBS_PRESSED);
        writeStyle(bar(), int(m_nIndex), style);
    }
    void SetCheck(int check) override {
        if (!stillValid()) return;
        writeStyle(bar(), int(m_nIndex), checkedStyle(bar()->GetButtonStyle(int(m_nIndex)), check, isFlatBar(bar())));
    }
    void SetText(LPCSTR) override {}

    ToolbarCmdUI* m_pPrevious;

private:
    // The bar's window lives and holds as many buttons as when the pass began.
    bool stillValid() const { return bar() && bar()->m_hWnd && UINT(bar()->GetCount()) == m_nIndexMax; }
};

}  // namespace

namespace zylmain {

void forgetUpdatePassOf(CZylToolBar* bar) {
    for (ToolbarCmdUI* pass = passInProgress; pass; pass = pass->m_pPrevious)
        if (pass->m_pOther == bar) pass->m_pOther = nullptr;
}

CFrameWnd* updateTargetOf(CControlBar* bar) { return bar ? bar->GetCommandTarget() : nullptr; }

}  // namespace zylmain

BOOL CZylToolBar::UpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler, UINT id) {
    if (!m_hWnd || !target) return TRUE;
    ToolbarCmdUI state(this);
    try {
        for (UINT index = 0; index < state.m_nIndexMax && state.m_pOther; ++index) {
            TBBUTTON button{};
            _GetButton(int(index), &button);
            if (isSeparator(button) || (id && UINT(button.idCommand) != id)) continue;
            state.m_nIndex = index;
            state.m_nID = UINT(button.idCommand);
            // The bar's own handlers first, then the frame's routing.
            if (CWnd::OnCmdMsg(state.m_nID, int(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
            if (!state.m_pOther) break;
            state.DoUpdate(target, disableIfNoHandler);
        }
        // A bar that was rebuilt or destroyed meanwhile is left alone.
        if (state.m_pOther && id == 0) UpdateDialogControls(target, disableIfNoHandler);
    } catch (CException* e) {
        // The pass ends here; the exception was reported where it arose.
        e->Delete();
    }
    return TRUE;
}

void CZylToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    UpdateCmdUI(target, disableIfNoHandler, 0);
}

void CZylToolBar::UpdateVisibleToolBar(UINT id) {
    if (!m_hWnd || !WillBarBeVisible()) return;
    if (m_pDockBar && !m_pDockBar->IsWindowVisible()) return;
    if (CFrameWnd* target = zylmain::updateTargetOf(this)) UpdateCmdUI(target, TRUE, id);
}

void CZylToolBar::UpdateAllVisibleToolBars(UINT id) {
    CPtrList bars;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) bars.AddTail(m_ToolBarList.GetNext(pos));
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(bars.GetNext(pos));
        if (m_ToolBarList.Find(bar)) bar->UpdateVisibleToolBar(id);
    }
}

BOOL CZylToolBar::SetCheck(UINT id, int check) {
    if (id == 0 || !m_hWnd) return FALSE;
    for (int i = 0; i < GetCount(); ++i) {
        TBBUTTON button{};
        _GetButton(i, &button);
        if (isSeparator(button) || UINT(button.idCommand) != id) continue;
        writeStyle(this, i, checkedStyle(GetButtonStyle(i), check, isFlatBar(this)));
        return TRUE;
    }
    return FALSE;
}

BOOL CZylToolBar::SetCheckAll(UINT id, int check) {
    if (id == 0) return FALSE;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd && bar->WillBarBeVisible()) bar->SetCheck(id, check);
    }
    return TRUE;
}

BOOL barPressButton(CToolBar* bar, int index, BOOL press, int mode) {
    if (!zylmain::autoCheckButtons()) return TRUE;
    // An index past the last button names no button.
    if (!bar || !bar->m_hWnd || index < 0 || index >= bar->GetCount()) return FALSE;
    if (mode == 1 && (isFlatBar(bar) || zylmain::checkedEqualPressed())) return TRUE;
    const UINT style = bar->GetButtonStyle(index);
    if (LOWORD(style) & TBSTYLE_SEP) return FALSE;
    UINT pressed = press ? (style | TBBS_PRESSED) & ~UINT(TBBS_CHECKED) : style & ~UINT(TBBS_PRESSED);
    if (pressed == style) return TRUE;
    bar->SetButtonStyle(index, pressed);
    if (isFlatBar(bar)) {
        CRect item;
        bar->GetItemRect(index, &item);
        bar->InvalidateRect(&item, TRUE);
    }
    return TRUE;
}
