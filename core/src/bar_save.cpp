// Saving the bar layout of a frame into a bar file: one section per bar,
// a second one with the dock bar that holds it (tool bars of reserved ids
// named there by their keys), and the document types' bar visibility.
#include <new>

#include <afx/winapp.h>
#include <hosa/hooks.h>
#include <zylutil/messages.h>

#include "bar_states_internal.h"
#include "workspace_internal.h"
#include "zylmain/app.h"

namespace zylmain {
namespace {


// The key lines of the reserved ids a dock bar lists.
void addKeyLines(SectionLines& lines, const CPtrArray& ids) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const UINT id = listEntry(ids, i);
        if (!CZylToolBar::IsReservedBarID(id)) continue;
        CZylToolBar* bar = CZylToolBar::GetBarByBarID(id);
        CString key;
        if (bar && bar->GetBarKey(&key)) addLine(lines, ("BarIDKey#" + std::to_string(id)).c_str(), key.GetString());
    }
}

// Saves one bar; false when it cannot be saved (the others still are).
bool saveBar(const CDockState& state, CControlBarInfo& info, const char* file) {
    CControlBar* bar = info.m_pBar;
    auto* toolBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
    if (toolBar && (!toolBar->m_hWnd || toolBar->GetCount() == 0 || !(toolBar->GetFlags() & ZYLBAR_SAVESTATE)))
        return false;
    const std::string key = barFileKey(bar);
    if (key.empty()) return false;
    const std::string section = barSection(key, 0);
    SectionLines lines;
    addInfoLines(lines, info);
    addLine(lines, "SectionCount", 2);
    if (UINT(bar->GetDlgCtrlID()) == kStatusBar) {
        addLine(lines, "BarTitle", "Status");
    } else {
        CString title;
        bar->GetWindowText(title);
        if (!title.IsEmpty()) addLine(lines, "BarTitle", title.GetString());
    }
    if (!writeSection(file, section.c_str(), lines)) return false;
    bool secondWritten = false;
    bool ok = true;
    if (info.m_bDocking) {
        CControlBarInfo* dock = dockInfoHolding(state, info.m_nBarID);
        if (!dock) {
            ok = false;
        } else {
            CControlBarInfo* cleaned = copyInfo(*dock);
            cleanBarList(cleaned->m_arrBarID);
            SectionLines dockLines;
            addInfoLines(dockLines, *cleaned);
            if (!dockLines.empty()) {
                addKeyLines(dockLines, cleaned->m_arrBarID);
                secondWritten = writeSection(file, barSection(key, 1).c_str(), dockLines);
                ok = secondWritten;
            }
            delete cleaned;
        }
    }
    if (!secondWritten) ::WritePrivateProfileString(section.c_str(), "SectionCount", "1", file);
    // The owner and the host save what they keep with the bar.
    if (toolBar && toolBar->m_pfnChange) {
        tagZYLBARSAVE record{section.c_str(), file};
        toolBar->m_pfnChange(ZYLBARCHANGE_SAVE, toolBar, DWORD(reinterpret_cast<UINT_PTR>(&record)));
    }
    if (!toolBar || (toolBar->GetFlags() & ZYLBAR_STATEEVENT)) {
        tagMHBARSTATE record{};
        record.bSave = 1;
        record.nBarID = UINT(bar->GetDlgCtrlID());
        record.pszProfile = file;
        record.pszSection = section.c_str();
        record.pBar = bar;
        record.bToolBar = toolBar ? 1 : 0;
        record.pInfo = &info;
        menuCallFirstHook(MH_BARSTATE, reinterpret_cast<LPARAM>(&record));
    }
    return ok;
}

}  // namespace
}  // namespace zylmain

BOOL CZylToolBar::SaveBarStates(const char* file, CFrameWnd* frame) {
    using namespace zylmain;
    if (!m_bSaveState) return TRUE;
    frame = frameOrMainWindow(frame);
    if (!frame || !frame->m_hWnd) return FALSE;
    WorkSpaceWaitCursor wait;
    BarFileSession session(file, true);
    if (!session.ok()) return FALSE;
    BOOL result = TRUE;
    try {
        layOutFrame(frame);
        CDockState state;
        frame->GetDockState(state);
        for (int i = 0; i < state.GetCount(); ++i) {
            CControlBarInfo* info = state.GetBarInfo(i);
            CControlBar* bar = info->m_pBar;
            if (info->m_bDockBar || !bar || !bar->m_hWnd || bar->m_pDockSite != frame) continue;
            saveBar(state, *info, session.path());
        }
        if (isMainWindow(frame)) result = saveOrLoadDocumentTypes(true, 0);
    } catch (std::bad_alloc&) {
        OutOfMemoryError();
        return FALSE;
    }
    if (result) session.commit();
    return result;
}
