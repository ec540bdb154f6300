// The visibility of the bars of each document type's windows, kept in the
// section "MDI-Bar-States" of the bar file.
#include <set>
#include <string>

#include <afx/winapp.h>
#include <hosa/hooks.h>

#include "bar_states_internal.h"
#include "zylmain/app.h"
#include "zylmain/documents.h"

namespace zylmain {
namespace {

// Each bar of a document window has an entry of "1" or "0" that tells whether it shows.
// saveOrLoadDocumentTypes sends one record per document type through the MH_MDIBARSTATE hook,
// which onMdiBarState answers; barMDISaveState and barMDILoadState handle a single window through
// stateOfOneWindow. Both paths end in documentBarsWalk. The hook path takes its file from the
// framework's profile name, so a BarFileSession must already be open around it, while
// stateOfOneWindow opens its own.
constexpr const char* kMdiSection = "MDI-Bar-States";

// The key of a document window's bar in the section; empty ends the walk.
std::string mdiKey(CControlBar* bar, WORD type) {
    // The status bar's control id is the same for every document type, so the type goes into the
    // key: type 3 gives "StatusBarOfMdiType3".
    if (UINT(bar->GetDlgCtrlID()) == kStatusBar) return "StatusBarOfMdiType" + std::to_string(type);
    return barFileKey(bar);
}

CControlBar* sameBarOf(CWnd* window, CControlBar* bar) {
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, window);
    return frame ? frame->GetControlBar(UINT(bar->GetDlgCtrlID())) : nullptr;
}

struct SameType {
    HWND skip;
    WORD type;
    HWND found = nullptr;
};

BOOL CALLBACK findOtherOfType(HWND window, DWORD, LPARAM data) {
    auto* search = reinterpret_cast<SameType*>(data);
    if (window == search->skip || docGetType(window) != search->type) return TRUE;
    search->found = window;
    return FALSE;
}

struct TypesWalk {
    bool save;
    DWORD flags;
    std::set<WORD> handled;
};

BOOL CALLBACK raiseForDocument(HWND window, DWORD, LPARAM data) {
    auto* walk = reinterpret_cast<TypesWalk*>(data);
    const WORD type = docGetType(window);
    // The first window met of a type stands for the whole type; later ones raise no hook.
    if (!walk->handled.insert(type).second) return TRUE;
    tagMHMDIBARSTATE record{};
    record.bSave = walk->save ? 1 : 0;
    record.nDocType = type;
    record.pWnd = CWnd::FromHandlePermanent(window);
    record.dwFlags = walk->flags;
    menuCallFirstHook(MH_MDIBARSTATE, reinterpret_cast<LPARAM>(&record));
    return TRUE;
}

const char* fileInUse() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszProfileName : nullptr;
}

BOOL stateOfOneWindow(CWnd* window, BOOL force, const char* file, bool save) {
    if (!window || !window->m_hWnd) return FALSE;
    SameType other{window->m_hWnd, docGetType(window->m_hWnd)};
    // With `force` the search is skipped, `found` stays null and the file is used. Otherwise
    // another window of the type speaks for it: a save has nothing to write, and a load copies
    // that window's bars without opening the file.
    if (!force) docEnum(&findOtherOfType, reinterpret_cast<LPARAM>(&other), DOCTYPE_ANY, 0);
    if (other.found) return save ? TRUE : documentBarsWalk(window, false, nullptr, CWnd::FromHandle(other.found));
    BarFileSession session(file, save);
    if (!session.ok()) return FALSE;
    const BOOL result = documentBarsWalk(window, save, session.path(), nullptr);
    // After a failed walk the session stays uncommitted, so a temporary copy does not go back over
    // the bar file.
    if (result) session.commit();
    return result;
}

}  // namespace

BOOL documentBarsWalk(CWnd* window, bool save, const char* file, CWnd* reference) {
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, window);
    if (!frame || !frame->m_hWnd) return FALSE;
    const WORD type = docGetType(frame->m_hWnd);
    const SectionLines saved = save || !file ? SectionLines{} : readSection(file, kMdiSection);
    // Showing a bar can change the frame's own list, so the walk runs over a copy and looks each
    // pointer up in the live list before using it.
    CPtrList bars;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos;)
        bars.AddTail(frame->m_listControlBars.GetNext(pos));
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(bars.GetNext(pos));
        if (!frame->m_listControlBars.Find(bar) || bar->IsDockBar()) continue;
        auto* toolBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
        const std::string key = mdiKey(bar, type);
        // This ends the walk rather than skipping one bar: the bars after it are left alone, and
        // the result is still TRUE.
        if (key.empty() || (save && toolBar && (!toolBar->m_hWnd || toolBar->GetCount() == 0))) break;
        const BOOL visible = WillBarBeVisible(bar);
        if (save) {
            if (!::WritePrivateProfileString(kMdiSection, key.c_str(), visible ? "1" : "0", file)) return FALSE;
            continue;
        }
        BOOL wanted = TRUE;
        CControlBar* same = reference ? sameBarOf(reference, bar) : nullptr;
        // A tool bar with a count of 0 is hidden whatever the reference or the file says, unless
        // ZYLBAR_HOSTSIZE is set. The reference window's bar comes next and the file last, where a
        // missing key counts as 1, visible.
        if (toolBar && !(toolBar->GetFlags() & ZYLBAR_HOSTSIZE) && toolBar->GetCount() == 0)
            wanted = FALSE;
        else if (same)
            wanted = WillBarBeVisible(same);
        else
            wanted = sectionInt(saved, key.c_str(), 1) != 0;
        if (wanted == visible) continue;
        if (toolBar)
            CZylToolBar::ShowBarsOfID(toolBar->GetBarID(), wanted ? 1 : 0);
        else
            CZylToolBar::ShowBar(frame, bar, wanted, TRUE);
    }
    return TRUE;
}

BOOL saveOrLoadDocumentTypes(bool save, DWORD loadFlags) {
    TypesWalk walk{save, loadFlags, {}};
    return docEnum(&raiseForDocument, reinterpret_cast<LPARAM>(&walk), DOCTYPE_ANY, 0);
}

LRESULT CALLBACK onMdiBarState(LPARAM argument) {
    const auto* record = reinterpret_cast<const tagMHMDIBARSTATE*>(argument);
    if (!record || !record->pWnd) return 0;
    return documentBarsWalk(record->pWnd, record->bSave != 0, fileInUse(), nullptr);
}

}  // namespace zylmain

// TRUE does not prove a write: without `force`, another window of the same type makes this succeed
// with the file untouched.
BOOL barMDISaveState(CWnd* window, BOOL force, const char* file) {
    return zylmain::stateOfOneWindow(window, force, file, true);
}

BOOL barMDILoadState(CWnd* window, BOOL force, const char* file) {
    return zylmain::stateOfOneWindow(window, force, file, false);
}
