// The tool bar class: construction and the registry of all bars, creation,
// destruction, flags, keys, ids and the lookups.
#include <cstdio>

#include <afx/winapp.h>
#include <hosa/bars.h>

#include "toolbar_internal.h"
#include "zylmain/bar_states.h"
#include "zylmain/toolbar_bitmaps.h"

IMPLEMENT_DYNAMIC(CZylToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CZylToolBar, CToolBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_HELPHITTEST, &CZylToolBar::OnHelpHitTest)
    ON_MESSAGE(TB_SETBITMAPSIZE, &CZylToolBar::OnSetBitmapSize)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_NOTIFY_REFLECT(TBN_DROPDOWN, &CZylToolBar::OnDropDown)
    ON_NOTIFY_REFLECT(TBN_QUERYINSERT, &CZylToolBar::OnQueryInsert)
    ON_NOTIFY_REFLECT(TBN_QUERYDELETE, &CZylToolBar::OnQueryDelete)
    ON_NOTIFY_REFLECT(TBN_TOOLBARCHANGE, &CZylToolBar::OnToolbarChange)
    ON_NOTIFY_REFLECT(TBN_BEGINDRAG, &CZylToolBar::OnDragBegin)
    ON_NOTIFY_REFLECT(TBN_ENDDRAG, &CZylToolBar::OnDragEnd)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZylToolBar::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CZylToolBar::OnToolTipText)
END_MESSAGE_MAP()

CPtrList CZylToolBar::m_ToolBarList{10};

namespace {

constexpr UINT kHelpOfCommand = 0x10000;  // of a command

// A bar of the registry with that control id, alive.
bool isLiveBarOf(const CZylToolBar* bar, UINT id) { return bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == id; }

}  // namespace

// A bar is registered from construction on, before it has a window, so code that walks the list
// has to expect a null m_hWnd.
CZylToolBar::CZylToolBar() { m_ToolBarList.AddTail(this); }

CZylToolBar::~CZylToolBar() {
    zylmain::forgetUpdatePassOf(this);
    RemoveAllBitmaps();
    // The entry must go with the object, because the lookups dereference each pointer in the list.
    if (POSITION pos = m_ToolBarList.Find(this)) m_ToolBarList.RemoveAt(pos);
}

int CZylToolBar::OnCreate(LPCREATESTRUCT create) {
    if (CToolBar::OnCreate(create) == -1) return -1;
    // The present extended styles are read and combined with the new one, since the message
    // replaces the whole set.
    SendMessage(TB_SETEXTENDEDSTYLE, 0, SendMessage(TB_GETEXTENDEDSTYLE) | TBSTYLE_EX_DRAWDDARROWS);
    const UINT id = UINT(GetDlgCtrlID());
    // A key set before creation is kept. Otherwise the control id in decimal becomes the key, so
    // id 1234 gives "1234"; a reserved id gets none.
    if (!IsReservedBarID(id) && m_strKey.IsEmpty()) m_strKey.Format("%u", id);
    // The flags are applied while the window is created, so they must be set before that; SetFlags
    // itself only stores them.
    if (m_dwFlags & ZYLBAR_TEXTRIGHT) ModifyStyle(0, TBSTYLE_LIST);
    // ZYLBAR_MDIBUTTONS takes precedence: with both flags set, ZYLBAR_HOSTSIZE has no effect.
    if (m_dwFlags & ZYLBAR_MDIBUTTONS)
        HOSAUpdateBarSize(this, zylmain::largeMdiButtons() ? HOSABARSIZE_HOST : HOSABARSIZE_SMALL);
    else if (m_dwFlags & ZYLBAR_HOSTSIZE)
        HOSAUpdateBarSize(this, HOSABARSIZE_HOST);
    if (!(m_dwFlags & ZYLBAR_RAISED)) HOSAUpdateFlatStyle(this, 2);
    return 0;
}

// With a window the bar is hidden and destroyed; without one, an auto-delete bar is deleted
// directly and any other object stays with its owner. Callers must not touch an auto-delete bar
// afterwards, and for the same reason nothing here uses a member after those calls.
BOOL CZylToolBar::DestroyIt() {
    zylmain::forgetUpdatePassOf(this);
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        DestroyWindow();  // an auto-delete bar is deleted with its window
    } else if (m_bAutoDelete) {
        delete this;
    }
    return TRUE;
}

BOOL CZylToolBar::DestroyAll() {
    // Bars may go from the registry while it is walked: take them one by one.
    CPtrList bars;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) bars.AddTail(m_ToolBarList.GetNext(pos));
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(bars.GetNext(pos));
        // Destroying one bar may take others with it. The copied pointer is therefore looked up in
        // the registry before it is used, and a bar that is gone is skipped without being
        // dereferenced.
        if (m_ToolBarList.Find(bar)) bar->DestroyIt();
    }
    return TRUE;
}

BOOL CZylToolBar::DestroyBarsOfID(UINT id) {
    // Each destruction may remove list entries and make the saved position stale, so the search
    // starts again at the head. It ends with a pass that finds no live bar of that id.
    for (bool again = true; again;) {
        again = false;
        for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
            auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
            if (!isLiveBarOf(bar, id)) continue;
            // Read before the bar is floated below, since floating it changes the answer. The dock
            // bar is counted only for a floating bar, because `&&` stops at the first false
            // operand.
            const bool floating = bar->IsFloating();
            const bool sharesFrame = floating && bar->m_pDockBar->GetCount() > 1;
            // A flat bar, or one that shares its floating frame with others, is first hidden and
            // moved into a frame of its own, so the shared frame is not involved when the bar is
            // destroyed.
            if ((bar->GetStyle() & TBSTYLE_FLAT) || sharesFrame) {
                ShowBar(bar->GetDockingFrame(), bar, FALSE, FALSE);
                if (bar->m_pDockSite) bar->m_pDockSite->FloatControlBar(bar, CPoint(0, 0), CBRS_ALIGN_TOP);
                // The frame the bar came from may still hold other bars, so the titles are brought
                // up to date.
                if (floating) RefreshTitles();
            }
            bar->DestroyIt();
            again = true;  // the registry changed
            break;
        }
    }
    return TRUE;
}

// Both loaders refuse at once, so neither a bitmap nor a tool bar resource can be loaded by name
// through this class.
BOOL CZylToolBar::LoadBitmap(LPCSTR) { return FALSE; }
BOOL CZylToolBar::LoadToolBar(LPCSTR) { return FALSE; }

// ---- flags, key and ids -----------------------------------------------------------

DWORD CZylToolBar::SetFlags(DWORD flags) {
    // ZYLBAR_SAVESTATE2 implies ZYLBAR_SAVESTATE, so code that saves states can test the one flag.
    // The returned value is the former set and can be passed back to restore it.
    if (flags & ZYLBAR_SAVESTATE2) flags |= ZYLBAR_SAVESTATE;
    const DWORD previous = m_dwFlags;
    m_dwFlags = flags;
    return previous;
}

BOOL CZylToolBar::SetMenuID(UINT menuID) {
    // Valid ids run from 1 to 65534, the same range that GetBarByMenuID searches; a locked or
    // invalid id leaves the old one in place.
    if ((m_dwFlags & ZYLBAR_MENUIDLOCKED) || menuID < 1 || menuID > 65534) return FALSE;
    m_nMenuID = menuID;
    return TRUE;
}

// "Main Bar" becomes "Main_Bar". Keys that differ only in blanks, tabs and underscores therefore
// name the same bar.
CString CZylToolBar::NormalizeKey(const CString& key) {
    CString normal = key;
    // Blanks and tabs are single bytes that no UTF-8 sequence contains.
    normal.Replace(' ', '_');
    normal.Replace('\t', '_');
    return normal;
}

BOOL CZylToolBar::SetBarKey(const CString& key) {
    // Other bars are not checked for the same key; with duplicates, GetBarByKey returns the one
    // registered first.
    m_strKey = NormalizeKey(key);
    return TRUE;
}

BOOL CZylToolBar::GetBarKey(CString* key) const {
    // A null pointer is allowed and merely asks whether the bar has a key.
    if (key) *key = m_strKey;
    return !m_strKey.IsEmpty();
}

UINT CZylToolBar::SetHelpID(UINT id) {
    const UINT previous = m_nHelpID;
    m_nHelpID = id;
    return previous;
}

void CZylToolBar::SetFoundBarState(BOOL found) {
    // Both bits are cleared first, so exactly one of them is set afterwards. Neither being set
    // means that no result has been recorded yet.
    m_dwState &= ~DWORD(ZYLBARSTATE_FOUND | ZYLBARSTATE_NOTFOUND);
    m_dwState |= found ? ZYLBARSTATE_FOUND : ZYLBARSTATE_NOTFOUND;
}

LRESULT CZylToolBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    // The framework answers a button's command, else the bar itself.
    const CPoint point(lParam);
    // The answer is negative over a separator or outside the buttons, and the bar's own help id is
    // then returned.
    const auto index = int(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    if (index >= 0) {
        TBBUTTON button{};
        _GetButton(index, &button);
        // A button with command 100 (0x64) answers 0x10064. The structure starts zeroed, so a
        // button that could not be read has command 0 and falls through to the bar's help id.
        if (button.idCommand) return kHelpOfCommand + UINT(button.idCommand);
    }
    // The framework's answer for the bar itself becomes the bar's help id.
    return m_nHelpID;
}

// ---- lookups ------------------------------------------------------------------------

CZylToolBar* CZylToolBar::GetBarByBarID(UINT barId) {
    // Neither value can name one particular bar, so both are refused before the walk.
    if (barId == 0 || barId == 0xFFFFFFFF) return nullptr;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (isLiveBarOf(bar, barId)) return bar;
    }
    return nullptr;
}

CZylToolBar* CZylToolBar::GetBarByMenuID(UINT menuID) {
    if (menuID == 0 || menuID >= 65535) return nullptr;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        // This lookup does not ask for a window, so a bar that is not yet created is found too,
        // unlike by bar id or key.
        if (bar->m_nMenuID == menuID) return bar;
    }
    return nullptr;
}

CZylToolBar* CZylToolBar::GetBarByWindow(HWND window) {
    // Bars without a window hold a null handle, so a null argument would otherwise match the first
    // of them.
    if (!window) return nullptr;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd == window) return bar;
    }
    return nullptr;
}

CZylToolBar* CZylToolBar::GetBarByKey(const CString& key) {
    if (key.IsEmpty()) return nullptr;
    // The wanted key is normalized like the stored ones, so asking for "Main Bar" finds the bar
    // kept as "Main_Bar".
    const CString wanted = NormalizeKey(key);
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd && bar->m_strKey == wanted) return bar;
    }
    return nullptr;
}
