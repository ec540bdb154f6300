// Loading the bar layout of a frame from a bar file: each bar's state and
// dock bar as saved, tool bars of reserved ids found by their keys, bars
// the file does not hold kept beside their present neighbours, floating
// bars shown once the application has started, and the document types'
// bar visibility.
#include <new>

#include <afx/winapp.h>
#include <hosa/bars.h>
#include <hosa/hooks.h>
#include <zylutil/messages.h>

#include "bar_states_internal.h"
#include "toolbar_internal.h"
#include "windowmodes_internal.h"
#include "zylmain/app.h"

namespace zylmain {
namespace {

// A bar's mode bits (the load flags' low bits and the tool bar's own one).
constexpr DWORD kModeVisible = 0x1;
constexpr DWORD kModeHideMissing = 0x2;
constexpr DWORD kModeHide = 0x4;

bool isDockedDockBar(UINT id) { return id >= kDockTop && id <= kDockBottom; }


// The dock bar of `state` that matches `dock` (of another state): a docked
// one by its id; a floating one that holds the bar, or failing that one
// that holds any bar `dock` holds.
CControlBarInfo* matchingDockInfo(const CDockState& state, const CControlBarInfo& dock, UINT barID) {
    for (int i = 0; i < state.GetCount(); ++i) {
        CControlBarInfo* info = state.GetBarInfo(i);
        if (info->m_bDockBar && isDockedDockBar(dock.m_nBarID) && info->m_nBarID == dock.m_nBarID) return info;
    }
    if (dock.m_nBarID != kDockFloat) return nullptr;
    CControlBarInfo* anyHolder = nullptr;
    for (int i = 0; i < state.GetCount(); ++i) {
        CControlBarInfo* info = state.GetBarInfo(i);
        if (!info->m_bDockBar || info->m_nBarID != kDockFloat) continue;
        for (INT_PTR k = 0; k < info->m_arrBarID.GetSize(); ++k) {
            const UINT id = listEntry(info->m_arrBarID, k);
            if (id == barID) return info;
            for (INT_PTR j = 0; id && !anyHolder && j < dock.m_arrBarID.GetSize(); ++j)
                if (listEntry(dock.m_arrBarID, j) == id) anyHolder = info;
        }
    }
    return anyHolder;
}

bool horizontalDock(const CControlBarInfo& dock) {
    if (dock.m_nBarID == kDockLeft || dock.m_nBarID == kDockRight) return false;
    if (isDockedDockBar(dock.m_nBarID)) return true;
    return dock.m_bHorz != FALSE;
}

// The reserved ids of a read dock bar become the present ids of the tool
// bars their keys name; ids of bars this frame does not have go.
void resolveListedIds(CControlBarInfo& dock, const SectionLines& lines, CFrameWnd* frame) {
    for (INT_PTR i = dock.m_arrBarID.GetUpperBound(); i >= 0; --i) {
        const UINT entry = listEntry(dock.m_arrBarID, i);
        const UINT id = entry & ~kPlaceholder;
        if (id == 0) continue;
        if (CZylToolBar::IsReservedBarID(id)) {
            const std::string key = sectionValue(lines, ("BarIDKey#" + std::to_string(id)).c_str());
            CZylToolBar* bar = key.empty() ? nullptr : CZylToolBar::GetBarByKey(key.c_str());
            if (bar && CZylToolBar::IsReservedBarID(bar->GetBarID()))
                setListEntry(dock.m_arrBarID, i, bar->GetBarID() | (entry & kPlaceholder));
            else
                dock.m_arrBarID.RemoveAt(i);
        } else if (!frame->GetControlBar(id)) {
            dock.m_arrBarID.RemoveAt(i);
        }
    }
    cleanBarList(dock.m_arrBarID);
}

// The states A (consulted), N (made) and the loading's facts.
struct BarLoading {
    CFrameWnd* frame;
    const char* file;
    DWORD flags;
    CDockState present;  // A
    CDockState made;     // N
};

// A bar the file does not hold keeps its state beside its neighbours.
void keepPresentState(BarLoading& load, CControlBarInfo* presentInfo, DWORD mode) {
    const UINT id = presentInfo->m_nBarID;
    CControlBarInfo* presentDock = dockInfoHolding(load.present, id);
    moveInfo(load.present, presentInfo, load.made);
    if (presentDock) {
        if (CControlBarInfo* madeDock = matchingDockInfo(load.made, *presentDock, id)) {
            insertNearNeighbours(id, presentDock->m_arrBarID, madeDock->m_arrBarID, horizontalDock(*madeDock),
                                 presentInfo, load.made, load.present);
        } else {
            moveInfo(load.present, presentDock, load.made);
        }
    }
    if (mode & (kModeHideMissing | kModeHide))
        presentInfo->m_bVisible = FALSE;
    else if (mode & kModeVisible)
        presentInfo->m_bVisible = TRUE;
}

// The bar's state as the file holds it; false when it cannot be read.
bool readSavedState(BarLoading& load, CControlBar* bar, const std::string& key, int count, CControlBarInfo*& read) {
    const SectionLines lines = readSection(load.file, barSection(key, 0).c_str());
    auto* info = new CControlBarInfo;
    if (!readInfo(lines, *info)) {
        delete info;
        return false;
    }
    info->m_nBarID = UINT(bar->GetDlgCtrlID());
    info->m_pBar = bar;
    appMakePointVisible(&info->m_pointPos, MKVIS_KEEPLEFT);
    appMakeRectVisible(&info->m_rectMRUDockPos, MKVIS_KEEPLEFT);
    if (info->m_ptMRUFloatPos.x == LONG(0x80000000))
        info->m_ptMRUFloatPos.y = LONG(0x80000000);
    else
        appMakePointVisible(&info->m_ptMRUFloatPos, MKVIS_KEEPLEFT);
    load.made.m_arrBarInfo.Add(info);
    read = info;
    if (count < 2) return true;

    const SectionLines dockLines = readSection(load.file, barSection(key, 1).c_str());
    auto* dock = new CControlBarInfo;
    if (!readInfo(dockLines, *dock)) {
        delete dock;
        return false;
    }
    if (dock->m_nBarID == kDockLeft || dock->m_nBarID == kDockRight) dock->m_bHorz = FALSE;
    dock->m_bDockBar = dock->m_nBarID >= kDockTop && dock->m_nBarID <= kDockFloat;
    if (info->m_uMRUDockID == kDockLeft || info->m_uMRUDockID == kDockRight) info->m_bHorz = FALSE;
    resolveListedIds(*dock, dockLines, load.frame);
    if (!dock->m_bDockBar) {
        delete dock;
        return true;
    }
    if (CControlBarInfo* madeDock = matchingDockInfo(load.made, *dock, info->m_nBarID)) {
        insertNearNeighbours(info->m_nBarID, dock->m_arrBarID, madeDock->m_arrBarID, horizontalDock(*madeDock),
                             nullptr, load.made, load.present);
        delete dock;
    } else if (dockInfoHolding(load.made, info->m_nBarID)) {
        delete dock;
    } else {
        load.made.m_arrBarInfo.Add(dock);
    }
    return true;
}

void raiseLoadHooks(BarLoading& load, CControlBar* bar, const std::string& section, CControlBarInfo* info) {
    auto* toolBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
    BOOL visible = info->m_bVisible;
    if (toolBar && toolBar->m_pfnChange) {
        tagZYLBARLOAD record{section.c_str(), &visible, load.file};
        toolBar->m_pfnChange(ZYLBARCHANGE_LOAD, toolBar, DWORD(reinterpret_cast<UINT_PTR>(&record)));
    }
    if (!toolBar || (toolBar->GetFlags() & ZYLBAR_STATEEVENT)) {
        tagMHBARSTATE record{};
        record.nBarID = UINT(bar->GetDlgCtrlID());
        record.pszProfile = load.file;
        record.pszSection = section.c_str();
        record.pBar = bar;
        record.bToolBar = toolBar ? 1 : 0;
        record.pInfo = infoOfBar(load.present, record.nBarID);
        record.pbVisible = &visible;
        record.pNewInfo = info;
        menuCallFirstHook(MH_BARSTATE, reinterpret_cast<LPARAM>(&record));
    }
    info->m_bVisible = visible;
}

// Floating bars appear once the application has started; in top-most mode
// only the top-most bar of the main window stays in view.
void applyStartAndTopMost(BarLoading& load, CControlBar* bar, CControlBarInfo* info) {
    if (!info->m_bVisible) return;
    CControlBarInfo* dock = dockInfoHolding(load.made, info->m_nBarID);
    if (dock && dock->m_nBarID == kDockFloat) {
        if (CPtrList* later = CZylToolBar::m_plistFloatingBarsToShow) {
            later->AddTail(bar);
            info->m_bVisible = FALSE;
        }
        return;
    }
    const bool topMost = topMostOn() || topMostRequestedAtStart() || topMostEntering();
    if (topMostAllowed() && topMost && isMainWindow(load.frame) && UINT(bar->GetDlgCtrlID()) != kTopMostBar)
        info->m_bVisible = FALSE;
}

void loadBar(BarLoading& load, CControlBarInfo* walked) {
    CControlBar* bar = walked->m_pBar;
    auto* toolBar = DYNAMIC_DOWNCAST(CZylToolBar, bar);
    CControlBarInfo* presentInfo = infoOfBar(load.present, walked->m_nBarID);
    if (!presentInfo) return;
    DWORD mode = load.flags & (kModeVisible | kModeHideMissing | kModeHide);
    if (toolBar) {
        if (!(toolBar->GetFlags() & ZYLBAR_SAVESTATE)) return;
        if ((load.flags & BARLOAD_EMPTYBARS) || toolBar->GetCount() > 0)
            mode |= (toolBar->GetFlags() & ZYLBAR_WANTVISIBLE) ? kModeVisible : kModeHideMissing;
        else
            mode |= kModeHide;
    }
    const std::string key = barFileKey(bar);
    if (key.empty()) return;
    const std::string section = barSection(key, 0);
    const int count = sectionInt(readSection(load.file, section.c_str()), "SectionCount", 0);
    if (count >= 4) return;
    CControlBarInfo* info = nullptr;
    if (count < 1) {
        keepPresentState(load, presentInfo, mode);
        info = presentInfo;
    } else {
        if (infoOfBar(load.made, walked->m_nBarID)) return;
        if (!readSavedState(load, bar, key, count, info)) {
            // The half-read state goes: the bar keeps nothing from the file.
            if (info) {
                CDockState discarded;
                moveInfo(load.made, info, discarded);
            }
            return;
        }
        if (mode & kModeHide) info->m_bVisible = FALSE;
    }
    raiseLoadHooks(load, bar, section, info);
    if (mode & kModeHide) info->m_bVisible = FALSE;
    applyStartAndTopMost(load, bar, info);
    if (toolBar) toolBar->SetFoundBarState(count >= 1);
}

bool floatingDockBarLists(const CDockState& state, UINT id) {
    for (int i = 0; i < state.GetCount(); ++i) {
        const CControlBarInfo* dock = state.GetBarInfo(i);
        if (!dock->m_bDockBar || dock->m_nBarID != kDockFloat) continue;
        for (INT_PTR k = 0; k < dock->m_arrBarID.GetSize(); ++k)
            if (listEntry(dock->m_arrBarID, k) == id) return true;
    }
    return false;
}

// A bar that floats keeps its place in the docked dock bar it left.
void markPlaceholders(CDockState& state) {
    for (UINT dockID = kDockBottom; dockID >= kDockTop; --dockID) {
        for (int i = 0; i < state.GetCount(); ++i) {
            CControlBarInfo* dock = state.GetBarInfo(i);
            if (!dock->m_bDockBar || dock->m_nBarID != dockID) continue;
            for (INT_PTR k = 0; k < dock->m_arrBarID.GetSize(); ++k) {
                const UINT id = listEntry(dock->m_arrBarID, k);
                if (id != 0 && !(id & kPlaceholder) && floatingDockBarLists(state, id))
                    setListEntry(dock->m_arrBarID, k, id | kPlaceholder);
            }
        }
    }
}

}  // namespace
}  // namespace zylmain

BOOL CZylToolBar::LoadBarStates(const char* file, DWORD flags, CFrameWnd* frame) {
    using namespace zylmain;
    if (!m_bLoadState && !(flags & BARLOAD_EVENWHENOFF)) {
        m_bLoadStateCalled = TRUE;
        return TRUE;
    }
    frame = frameOrMainWindow(frame);
    if (!frame || !frame->m_hWnd) return FALSE;
    BarFileSession session(file, false);
    if (!session.ok()) return FALSE;
    BOOL result = TRUE;
    try {
        BarLoading load{frame, session.path(), flags, {}, {}};
        frame->GetDockState(load.present);
        CDockState walked;
        frame->GetDockState(walked);
        for (int i = 0; i < walked.GetCount(); ++i) {
            CControlBarInfo* info = walked.GetBarInfo(i);
            CControlBar* bar = info->m_pBar;
            if (info->m_bDockBar || !bar || !bar->m_hWnd || bar->m_pDockSite != frame) continue;
            loadBar(load, info);
        }
        markPlaceholders(load.made);
        SetDockState(frame, load.made);
        if (isMainWindow(frame)) result = saveOrLoadDocumentTypes(false, flags);
    } catch (std::bad_alloc&) {
        OutOfMemoryError();
        return FALSE;
    }
    if (hosaRefreshBar()) {
        EnableRefreshAll(FALSE);
        HOSARefreshBar(0);
        EnableRefreshAll(TRUE);
    }
    layOutFrame(frame);
    RefreshTitles();
    return result;
}
