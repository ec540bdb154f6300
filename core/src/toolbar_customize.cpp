// Customisation of the bars: the answers to the control's questions
// whether a button may be inserted or deleted, the work after a change,
// and separators put in order.
#include <afx/winapp.h>
#include <zylutil/messages.h>

#include "core_internal.h"
#include "toolbar_internal.h"

using zylmain::isHostedControl;
using zylmain::isSeparator;

namespace {

// The core's message that a bar must keep a button.
constexpr UINT kLastButtonText = 1001;

// A separator that carries a command is not plain, so NormalizeSeparators does not delete it.
bool isPlainSeparator(const TBBUTTON& button) { return isSeparator(button) && button.idCommand == 0; }

}  // namespace

void CZylToolBar::OnQueryInsert(NMHDR*, LRESULT* result) { *result = (m_dwFlags & ZYLBAR_CUSTOMIZE) ? TRUE : FALSE; }

void CZylToolBar::OnQueryDelete(NMHDR* header, LRESULT* result) {
    *result = FALSE;
    if (!(m_dwFlags & ZYLBAR_CUSTOMIZE)) return;
    const int asked = reinterpret_cast<NMTOOLBAR*>(header)->iItem;
    const int count = GetCount();
    // Deletion is allowed only if another button with an image remains. In a bar of one such
    // button and a separator, the separator may go but the button may not, and the user is told
    // why.
    for (int i = 0; i < count; ++i) {
        if (i == asked) continue;
        TBBUTTON button{};
        _GetButton(i, &button);
        if (!isSeparator(button) && button.iBitmap != -1) {
            *result = TRUE;
            return;
        }
    }
    if (count > 0)
        utlWarning(zylmain::coreInstance(), nullptr, zylmain::languageRelativeId(kLastButtonText),
                   MB_OK | MB_ICONINFORMATION);
}

void CZylToolBar::OnToolbarChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // The change callback may destroy the bar, so its handle is kept to check that before any
    // member is used.
    const HWND window = m_hWnd;
    if (m_pfnChange) m_pfnChange(ZYLBARCHANGE_USER, this, 0);
    if (!::IsWindow(window)) return;
    RefreshTitle();
    SendMessage(TB_AUTOSIZE);
    if (!barIsRefreshDisabled()) {
        Invalidate(TRUE);
        if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    }
    if (!m_pDockBar || !WillBarBeVisible() || !m_pDockBar->m_hWnd) return;
    const bool floating = IsFloating();
    CControlBarInfo info;
    GetBarInfo(&info);
    // A docked bar that still has its remembered width needs no new layout; a floating one is laid
    // out again in any case.
    if (!floating && m_nMRUWidth == info.m_rectMRUDockPos.Width()) return;
    const UINT dock = UINT(m_pDockBar->GetDlgCtrlID());
    const bool vertical = dock == AFX_IDW_DOCKBAR_LEFT || dock == AFX_IDW_DOCKBAR_RIGHT;
    CalcDynamicLayout(-1, (vertical ? 0 : LM_HORZ) | LM_COMMIT);
    if (!barIsRefreshDisabled()) Invalidate(TRUE);
}

// Flat bars get no plain separator beside a hosted control, other bars get one between a hosted
// control and a button. With A and B buttons and H hosted, a bar A H B that is not flat becomes A,
// separator, H, separator, B. Doubled separators and those at either end are removed.
BOOL CZylToolBar::NormalizeSeparators() {
    if (!m_hWnd) return FALSE;
    const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
    bool changed = false;
    // What lies right of the button in hand: a plain separator (or the end
    // of the bar, as at the start), or a hosted control.
    bool nextIsSeparator = true;
    bool nextIsHosted = false;
    const TBBUTTON separator{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, -1};
    auto insertAt = [&](int index) {
        SendMessage(TB_INSERTBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&separator));
        changed = true;
    };
    auto deleteAt = [&](int index) {
        SendMessage(TB_DELETEBUTTON, WPARAM(index));
        changed = true;
    };
    // Going from right to left, insertions and deletions at i or i + 1 do not move the buttons
    // still to be visited.
    for (int i = GetCount() - 1; i >= 0; --i) {
        TBBUTTON button{};
        _GetButton(i, &button);
        if (isPlainSeparator(button)) {
            if ((flat && nextIsHosted) || nextIsSeparator) {
                deleteAt(i);
                continue;
            }
            nextIsSeparator = true;
            nextIsHosted = false;
        } else if (isHostedControl(button)) {
            // Two hosted controls need nothing between them.
            if (!flat && !nextIsSeparator && !nextIsHosted) insertAt(i + 1);
            if (flat && i + 1 < GetCount()) {
                TBBUTTON next{};
                _GetButton(i + 1, &next);
                if (isPlainSeparator(next)) deleteAt(i + 1);
            }
            nextIsSeparator = false;
            nextIsHosted = true;
        } else {
            if (!flat && nextIsHosted) insertAt(i + 1);
            nextIsSeparator = false;
            nextIsHosted = false;
        }
    }
    // The pass looks only at what lies to the right, so a separator in front of the first button
    // survives it and is removed here.
    while (GetCount() > 0) {
        TBBUTTON first{};
        _GetButton(0, &first);
        if (!isPlainSeparator(first)) break;
        deleteAt(0);
    }
    return changed;
}
