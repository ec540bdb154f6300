/*
 * Lets command handlers set the enabled, checked and text state of a menu item or window. DoUpdate
 * sends the CCmdUI itself through the target's OnCmdMsg, and the handler calls back into Enable,
 * SetCheck, SetRadio or SetText. AfxUpdateMenuCmdUI reuses one such object for a whole popup,
 * moving its index and id from item to item.
 */
#include "afx/wnd.h"

// The base form updates a menu item (m_hMenu, position m_nIndex) or a plain
// window (m_pOther). Bars derive their own forms.

void CCmdUI::Enable(BOOL on) {
    if (m_hMenu) {
        if (m_hSubMenu) return;  // popups stay enabled; their items update when they open
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    if (m_hMenu) {
        if (m_hSubMenu) return;
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(BM_SETCHECK, WPARAM(check));
    }
}

void CCmdUI::SetRadio(BOOL on) {
    // A range of one item gives the bullet mark without touching its neighbours; clearing goes
    // through SetCheck.
    if (m_hMenu && !m_hSubMenu && on) {
        ::CheckMenuRadioItem(m_hMenu, m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        return;
    }
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_hMenu) {
        if (m_hSubMenu) return;
        // ModifyMenu replaces the item's flags, so the grey and check bits are read first and
        // passed back.
        UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ::ModifyMenu(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and such
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (m_bContinueRouting) handled = FALSE;
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // Passing info makes this a lookup that runs no command: the item is enabled if a handler
        // for it is found, and disabled if not.
        AFX_CMDHANDLERINFO info{nullptr};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void AfxUpdateMenuCmdUI(HMENU popup, CCmdTarget* target, BOOL disableIfNoHandler) {
    CCmdUI state;
    state.m_hMenu = popup;
    state.m_nIndexMax = UINT(::GetMenuItemCount(popup));
    // Index and limit are members because a handler may change both, as
    // CRecentFileList::UpdateMenu does when it inserts items.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = ::GetMenuItemID(popup, int(state.m_nIndex));
        if (state.m_nID == 0) continue;  // separator
        if (state.m_nID == UINT(-1)) {
            // A popup: update it by its first item's command, as a group.
            HMENU sub = ::GetSubMenu(popup, int(state.m_nIndex));
            if (!sub) continue;
            UINT first = ::GetMenuItemID(sub, 0);
            if (first == 0 || first == UINT(-1)) continue;
            // While m_hSubMenu is set, Enable, SetCheck and SetText leave the menu untouched, so
            // it must be cleared before the next item.
            state.m_hSubMenu = sub;
            state.m_nID = first;
            state.DoUpdate(target, FALSE);
            state.m_hSubMenu = nullptr;
            continue;
        }
        state.DoUpdate(target, disableIfNoHandler && state.m_nID < 0xF000);  // system commands stay
    }
}
