// The flat bar functions: the active bar file, finding bars by id, name,
// key and window, titles, help ids, enumeration, showing through the host,
// layout and refresh.
#include <cstring>
#include <string>

#include <afx/winapp.h>
#include <hosa/bars.h>

#include "bar_states_internal.h"
#include "core_internal.h"

namespace {

// The permanent lookup finds only windows that already have a framework object and makes no
// temporary ones, so a foreign or null handle gives null.
CControlBar* controlBarOf(HWND window) { return DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(window)); }
CZylToolBar* toolBarOf(HWND window) { return DYNAMIC_DOWNCAST(CZylToolBar, CWnd::FromHandlePermanent(window)); }

// Only a null handle stands for the main window; a handle that is not a frame's gives null and
// does not fall back to it.
CFrameWnd* frameOfWindowOrMain(HWND frame) {
    if (frame) return DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(frame));
    CWinApp* app = AfxGetApp();
    return app ? DYNAMIC_DOWNCAST(CFrameWnd, app->m_pMainWnd) : nullptr;
}

// The host's bar of an id or name (a pointer argument above 0xFFFF).
bool hostBar(UINT_PTR idOrName, tagHOSABARINFO& info) {
    info = tagHOSABARINFO{};
    info.nSize = sizeof info;
    if (idOrName < 0x10000)
        info.nBarID = idOrName;
    else
        info.pszName = reinterpret_cast<LPCSTR>(idOrName);
    return HOSAGetBarInfo(&info) != FALSE;
}

}  // namespace

// ---- bar files --------------------------------------------------------------------------

BOOL barSetActiveProfile(const char* file) {
    // A null file takes the default name as it is now and fixes it as the active file, so a later
    // change of the user profile is no longer followed.
    zylmain::setActiveBarProfile(file ? file : zylmain::profileWithExtension(".bar"));
    return TRUE;
}

BOOL barGetActiveProfile(char* buffer, int size) { return zylmain::copyOut(zylmain::activeBarProfile(), buffer, size); }

BOOL barGetDefaultProfile(char* buffer, int size) {
    return zylmain::copyOut(zylmain::profileWithExtension(".bar"), buffer, size);
}

// Stored means that the bar's first section has a positive SectionCount. For a key "Tools" that is
// the section "Tools-Bar0"; bars other than CZylToolBar use their control id as the key. The
// section name is handed out before the file is read, so the caller gets it even when the result
// is FALSE.
BOOL barIsStoredInFile(HWND window, const char* file, char* section, int sectionSize) {
    CControlBar* bar = controlBarOf(window);
    if (!bar || !file) return FALSE;
    const std::string key = zylmain::barFileKey(bar);
    if (key.empty()) return FALSE;
    const std::string name = zylmain::barSection(key, 0);
    if (section && sectionSize > 0) zylmain::copyOut(name, section, sectionSize);
    return zylmain::sectionInt(zylmain::readSection(file, name.c_str()), "SectionCount", 0) > 0;
}

// The active file's name is copied out first, whether or not the bar turns out to be stored there.
BOOL barIsStoredInProfile(HWND window, char* file, int fileSize, char* section, int sectionSize) {
    const std::string active = zylmain::activeBarProfile();
    if (file && fileSize > 0) zylmain::copyOut(active, file, fileSize);
    return !active.empty() && barIsStoredInFile(window, active.c_str(), section, sectionSize);
}

// ---- finding and naming -----------------------------------------------------------------

HWND barGet(UINT_PTR idOrName, HWND frame) {
    // The host is asked first, and its answer stands even if its window handle is null. Only ids
    // can then be looked up in the frame, as GetControlBar knows no names.
    tagHOSABARINFO info;
    if (hostBar(idOrName, info)) return info.hWnd;
    if (idOrName >= 0x10000) return nullptr;
    CFrameWnd* owner = frameOfWindowOrMain(frame);
    CControlBar* bar = owner ? owner->GetControlBar(UINT(idOrName)) : nullptr;
    return bar ? bar->m_hWnd : nullptr;
}

HWND barGetByKey(const char* key) {
    CZylToolBar* bar = key ? CZylToolBar::GetBarByKey(key) : nullptr;
    return bar ? bar->m_hWnd : nullptr;
}

// Returns the key's length only if copyOut succeeds, otherwise 0. Without a key the buffer is made
// an empty string, so the caller never reads old contents.
int barGetKey(HWND window, char* buffer, int size) {
    CZylToolBar* bar = toolBarOf(window);
    CString key;
    if (!bar || !bar->GetBarKey(&key)) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return zylmain::copyOut(key.GetString(), buffer, size) ? key.GetLength() : 0;
}

BOOL barSetTitle(HWND window, const char* title, BOOL local) {
    CZylToolBar* bar = toolBarOf(window);
    if (!bar || !bar->m_hWnd) return FALSE;
    // Without `local` the host renames the bar by its id and its result is returned; the window
    // text is not touched here.
    if (!local) return HOSARenameBar(bar->GetBarID(), title, 0);
    CString now;
    bar->GetWindowText(now);
    // The text is set only when it differs, but RefreshTitle runs either way. A null title counts
    // as empty.
    if (now != (title ? title : "")) bar->SetWindowText(title ? title : "");
    bar->RefreshTitle();
    return TRUE;
}

int barGetTitle(HWND window, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    return ::GetWindowText(window, buffer, size);
}

UINT barSetHelpID(HWND window, UINT id) {
    CZylToolBar* bar = toolBarOf(window);
    return bar ? bar->SetHelpID(id) : 0;
}

// TRUE means the list was walked to its end; FALSE means a null callback or one that stopped the
// walk.
BOOL barEnum(BARENUMPROC callback, LPARAM data, DWORD) {
    if (!callback) return FALSE;
    // The callback may create or destroy bars, so the walk goes over a copy of the list. Bars
    // added meanwhile are not visited.
    CPtrList bars;
    for (POSITION pos = CZylToolBar::m_ToolBarList.GetHeadPosition(); pos;)
        bars.AddTail(CZylToolBar::m_ToolBarList.GetNext(pos));
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(bars.GetNext(pos));
        // Find compares only pointer values, so a bar destroyed since the copy was made is skipped
        // without being dereferenced.
        if (!CZylToolBar::m_ToolBarList.Find(bar)) continue;
        if (!callback(bar->m_hWnd, data, bar)) return FALSE;
    }
    return TRUE;
}

HWND CWndToHWND(CWnd* window) { return window ? window->m_hWnd : nullptr; }

HWND CCmdTargetToHWND(CCmdTarget* target) {
    // The checked cast gives null for a null target or one that is not a window.
    auto* window = DYNAMIC_DOWNCAST(CWnd, target);
    return window ? window->m_hWnd : nullptr;
}

// ---- showing and layout ----------------------------------------------------------------------

BOOL macShowBar(UINT_PTR idOrName, BOOL show) {
    // Returns whether the bar was visible before the call, not whether the change worked; an
    // unknown bar also gives FALSE. Neither the host nor barShow is called when the bar already is
    // as wanted.
    tagHOSABARINFO info;
    if (hostBar(idOrName, info)) {
        const BOOL visible = info.hWnd && ::IsWindowVisible(info.hWnd);
        if ((show != FALSE) != (visible != FALSE)) HOSAShowBar(UINT(info.nBarID), show != 0);
        return visible;
    }
    HWND window = barGet(idOrName, nullptr);
    CControlBar* bar = controlBarOf(window);
    if (!bar) return FALSE;
    // WillBarBeVisible is used here because a refresh-locked bar can lack WS_VISIBLE and still be
    // meant to show.
    const BOOL visible = WillBarBeVisible(bar);
    if ((show != FALSE) != (visible != FALSE)) barShow(window, show);
    return visible;
}

BOOL barIsFloating(HWND window) {
    CControlBar* bar = controlBarOf(window);
    if (!bar) return FALSE;
    // A bar also counts as floating when the dock bar holding it has the floating id, even if
    // IsFloating says no.
    return bar->IsFloating() || (bar->m_pDockBar && UINT(bar->m_pDockBar->GetDlgCtrlID()) == zylmain::kDockFloat);
}

BOOL barRecalcLayout(HWND frame, BOOL delay) {
    CFrameWnd* target = frameOfWindowOrMain(frame);
    // While refresh is disabled nothing is laid out or queued, and the caller gets FALSE.
    if (barIsRefreshDisabled() || !target || !target->m_hWnd) return FALSE;
    // The delayed form only marks the frame, which lays itself out at idle time; several requests
    // then cost one layout.
    if (delay)
        target->DelayRecalcLayout();
    else
        target->RecalcLayout();
    return TRUE;
}

BOOL barCalcDynamicLayout(HWND window, int length, DWORD mode, int* cx, int* cy) {
    CControlBar* bar = controlBarOf(window);
    if (!bar) return FALSE;
    const CSize size = bar->CalcDynamicLayout(length, mode);
    // Either output may be null, and both stay untouched when the window is not a bar.
    if (cx) *cx = size.cx;
    if (cy) *cy = size.cy;
    return TRUE;
}

BOOL barSetHeight(HWND window, int height) {
    auto* bar = DYNAMIC_DOWNCAST(CToolBar, CWnd::FromHandlePermanent(window));
    if (!bar) return FALSE;
    bar->SetHeight(height);
    return TRUE;
}

BOOL barRefresh(HWND window, BOOL erase) {
    // Any handle that is not a tool bar's, not just null, falls through to all tool bars;
    // barEnableRefresh and barRefreshTitle do the same.
    if (CZylToolBar* bar = toolBarOf(window)) return bar->Refresh(erase);
    return CZylToolBar::RefreshAll(FALSE, erase);
}

int barEnableRefresh(BOOL enable, HWND window) {
    if (CZylToolBar* bar = toolBarOf(window)) return bar->EnableRefresh(enable);
    return CZylToolBar::EnableRefreshAll(enable);
}

BOOL barRefreshTitle(HWND window) {
    if (CZylToolBar* bar = toolBarOf(window))
        bar->RefreshTitle();
    else
        CZylToolBar::RefreshTitles();
    return TRUE;
}

BOOL barDock(HWND window, UINT dockBarID, int position) {
    CControlBar* bar = controlBarOf(window);
    // The null test comes first, so DockBar is not called without a bar. The titles are refreshed
    // even when docking fails, and the result is kept aside for the return.
    const BOOL result = bar && DockBar(bar, dockBarID, position);
    CZylToolBar::RefreshTitles();
    return result;
}

BOOL barFloat(HWND window) {
    CControlBar* bar = controlBarOf(window);
    const BOOL result = bar && FloatBar(bar);
    CZylToolBar::RefreshTitles();
    return result;
}
