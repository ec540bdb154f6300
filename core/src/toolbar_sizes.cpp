// Button and image sizes of the bars, the gripper, and the repainting
// around flat bars that move.
#include <vector>

#include <zylutil/system.h>

#include "toolbar_internal.h"


// Sizing takes off whatever would disturb the base class (the flat style, and drop-down styles
// under a theme), holds painting with the refresh lock, and puts everything back in the opposite
// order. A bar without a window only hands the sizes to the base class. SetSizesAll runs this over
// the registry, and the two position handlers repaint around a flat bar that moves.
void CZylToolBar::SetSizes(SIZE button, SIZE image) {
    if (!m_hWnd) {
        CToolBar::SetSizes(button, image);
        return;
    }
    const int gripper = zylmain::barGripperSetting(false);
    if (gripper != 2 && m_dwDockStyle) {
        const DWORD style = gripper == 1 ? m_dwStyle | CBRS_GRIPPER : m_dwStyle & ~DWORD(CBRS_GRIPPER);
        if (style != m_dwStyle) SetBarStyle(style);
    }
    // The control sizes flat buttons differently: not flat while sized.
    const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
    if (flat) ModifyStyle(TBSTYLE_FLAT, 0);
    const bool themed = sysIsAppThemed() != 0;
    EnableRefresh(FALSE);
    if (themed) {
        for (int i = 0; i < GetCount(); ++i)
            if (const UINT style = GetButtonStyle(i); style & TBSTYLE_DROPDOWN) SetButtonStyle(i, style & ~UINT(TBSTYLE_DROPDOWN));
    }
    CToolBar::SetSizes(button, image);
    if (themed) {
        for (int i = 0; i < GetCount(); ++i) {
            const UINT style = GetButtonStyle(i);
            // The style is restored from the command, not from a remembered list, so
            // isDropDownCommand must know every drop-down button.
            if (!(LOWORD(style) & TBSTYLE_SEP) && zylmain::isDropDownCommand(GetItemID(i)))
                SetButtonStyle(i, style | TBSTYLE_DROPDOWN);
        }
    }
    EnableRefresh(TRUE);
    if (flat) ModifyStyle(0, TBSTYLE_FLAT);
    if (m_dwFlags & (ZYLBAR_TEXTBELOW | ZYLBAR_TEXTRIGHT)) {
        // TB_ADDSTRING expects a list closed by an extra null, hence two bytes.
        static const char kNoStrings[2] = {'\0', '\0'};
        SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoStrings));
    }
}

BOOL CZylToolBar::SetSizesAll(const CSize& button, const CSize& image) {
    // Reads the profile afresh once, so the SetSizes calls below can use the cached value.
    zylmain::barGripperSetting(true);
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (!bar->m_hWnd) continue;
        const bool followsHost = (bar->m_dwFlags & ZYLBAR_HOSTSIZE) ||
                                 ((bar->m_dwFlags & ZYLBAR_MDIBUTTONS) && zylmain::largeMdiButtons());
        if (followsHost) {
            const CSize before = bar->m_sizeImage;
            bar->SetSizes(button, image);
            if (before != bar->m_sizeImage) {
                NMTOOLBAR record{};
                record.iItem = -1;
                bar->NotifyOwner(TBN_TOOLBARCHANGE, &record);
            }
        } else if (zylmain::idleResizeRunning()) {
            // Its own sizes are applied again, which also brings the gripper style up to date.
            bar->SetSizes(bar->m_sizeButton, bar->m_sizeImage);
        }
    }
    return TRUE;
}

void CZylToolBar::OnWindowPosChanging(WINDOWPOS* pos) {
    if ((GetStyle() & TBSTYLE_FLAT) && !(pos->flags & SWP_NOMOVE))
        if (CWnd* parent = GetParent()) {
            // The bar has not moved yet, so this is the area it is about to leave, which the
            // parent must repaint.
            CRect was;
            GetWindowRect(&was);
            parent->ScreenToClient(&was);
            parent->InvalidateRect(&was, TRUE);
        }
    CToolBar::OnWindowPosChanging(pos);
}

void CZylToolBar::OnWindowPosChanged(WINDOWPOS* pos) {
    CToolBar::OnWindowPosChanged(pos);
    // A wParam of 1 asks for the whole non-client area to be drawn.
    if ((GetStyle() & TBSTYLE_FLAT) && !(pos->flags & SWP_NOMOVE)) SendMessage(WM_NCPAINT, 1);
}
