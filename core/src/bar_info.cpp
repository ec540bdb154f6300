// One bar's state in a bar file: its lines, reading it back, and the dock
// bars' id lists and dock-state infos the saving and loading share.
#include <algorithm>
#include <climits>

#include <afx/winapp.h>

#include "bar_states_internal.h"

namespace {

// Marks a position not set. Such values are left out of the file and come back as the defaults
// when read.
constexpr int kUnset = -1;
constexpr int kNoMRUWidth = 32767;
// The framework's mark of a floating position never set.
constexpr int kUnsetFloatPos = INT_MIN;
// Coordinates and widths a file may give: far beyond any screen, yet far
// enough from the ends of the number range that sizes and sums computed
// from them cannot overflow.
constexpr int kFarthestCoordinate = 1 << 20;

// Brings a number from the file into -1048576 to 1048576, so XPos=99999999 reads as 1048576. The
// default is returned as it is, so a mark such as kUnset keeps its exact value.
int sectionCoordinate(const zylmain::SectionLines& lines, const char* key, int defaultValue) {
    const int value = zylmain::sectionInt(lines, key, defaultValue);
    if (value == defaultValue) return value;
    return std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate);
}

}  // namespace

namespace zylmain {

// The array's pointer slots hold plain ids, not addresses, so an entry must never be dereferenced
// or deleted. Reading and writing go through these helpers to keep the casts in one place.
UINT listEntry(const CPtrArray& ids, INT_PTR index) { return UINT(reinterpret_cast<UINT_PTR>(ids[index])); }

void setListEntry(CPtrArray& ids, INT_PTR index, UINT id) { ids[index] = reinterpret_cast<void*>(UINT_PTR(id)); }

void insertListEntry(CPtrArray& ids, INT_PTR index, UINT id) {
    ids.InsertAt(index, reinterpret_cast<void*>(UINT_PTR(id)));
}

// Writes mostly what differs from the defaults of readInfo, so the two must change together: a
// default altered on one side would change the meaning of lines left out.
void addInfoLines(SectionLines& lines, const CControlBarInfo& info) {
    // A dock bar that is visible, not floating, without a position and with fewer than two list
    // entries has nothing worth keeping. No line is written, not even BarID, so readInfo returns
    // false for such a section.
    if (info.m_bDockBar && info.m_bVisible && !info.m_bFloating && info.m_pointPos.x == kUnset &&
        info.m_pointPos.y == kUnset && info.m_arrBarID.GetSize() < 2)
        return;
    // Unsigned values are written as int because sectionInt reads only that range. One with its
    // top bit set goes out negative and gets its bits back from the cast in readInfo;
    // MRUFloatStyle works the same way.
    addLine(lines, "BarID", int(info.m_nBarID));
    if (!info.m_bVisible) addLine(lines, "Visible", 0);
    // Horz is written only for floating bars; for the others readInfo sets it to its default, 1.
    if (info.m_bFloating) {
        addLine(lines, "Horz", info.m_bHorz ? 1 : 0);
        addLine(lines, "Floating", 1);
    }
    if (info.m_pointPos.x != kUnset) addLine(lines, "XPos", info.m_pointPos.x);
    if (info.m_pointPos.y != kUnset) addLine(lines, "YPos", info.m_pointPos.y);
    if (info.m_nMRUWidth != kNoMRUWidth) addLine(lines, "MRUWidth", info.m_nMRUWidth);
    if (info.m_bDocking) {
        addLine(lines, "Docking", 1);
        addLine(lines, "MRUDockID", int(info.m_uMRUDockID));
        addLine(lines, "MRUDockLeftPos", info.m_rectMRUDockPos.left);
        addLine(lines, "MRUDockTopPos", info.m_rectMRUDockPos.top);
        addLine(lines, "MRUDockRightPos", info.m_rectMRUDockPos.right);
        addLine(lines, "MRUDockBottomPos", info.m_rectMRUDockPos.bottom);
        addLine(lines, "MRUFloatStyle", int(info.m_dwMRUFloatStyle));
        addLine(lines, "MRUFloatXPos", info.m_ptMRUFloatPos.x);
        addLine(lines, "MRUFloatYPos", info.m_ptMRUFloatPos.y);
    }
    if (info.m_arrBarID.GetSize() >= 2) {
        addLine(lines, "Bars", int(info.m_arrBarID.GetSize()));
        for (INT_PTR i = 0; i < info.m_arrBarID.GetSize(); ++i)
            addLine(lines, ("Bar#" + std::to_string(i)).c_str(), int(listEntry(info.m_arrBarID, i)));
    }
}

bool readInfo(const SectionLines& lines, CControlBarInfo& info) {
    info.m_nBarID = UINT(sectionInt(lines, "BarID", 0));
    // A BarID that is absent, zero or not a number ends the reading; the other fields then keep
    // what they held.
    if (info.m_nBarID == 0) return false;
    info.m_bVisible = sectionInt(lines, "Visible", 1) != 0;
    info.m_bHorz = sectionInt(lines, "Horz", 1) != 0;
    info.m_bFloating = sectionInt(lines, "Floating", 0) != 0;
    // No line tells a dock bar from other bars, so the flag is cleared here whatever was saved.
    info.m_bDockBar = FALSE;
    info.m_pointPos = CPoint(sectionCoordinate(lines, "XPos", kUnset), sectionCoordinate(lines, "YPos", kUnset));
    info.m_nMRUWidth = sectionCoordinate(lines, "MRUWidth", kNoMRUWidth);
    info.m_bDocking = sectionInt(lines, "Docking", 0) != 0;
    // Without Docking the docking fields are not touched, so they keep what `info` held before.
    if (info.m_bDocking) {
        info.m_uMRUDockID = UINT(sectionInt(lines, "MRUDockID", 0));
        info.m_rectMRUDockPos =
            CRect(sectionCoordinate(lines, "MRUDockLeftPos", 0), sectionCoordinate(lines, "MRUDockTopPos", 0),
                  sectionCoordinate(lines, "MRUDockRightPos", 0), sectionCoordinate(lines, "MRUDockBottomPos", 0));
        info.m_dwMRUFloatStyle = DWORD(sectionInt(lines, "MRUFloatStyle", 0));
        // Read without limits first: clamping would turn the INT_MIN mark into -1048576, an
        // ordinary coordinate. When X is the mark, Y is set to it too and its line is ignored.
        const int floatX = sectionInt(lines, "MRUFloatXPos", 0);
        info.m_ptMRUFloatPos =
            floatX == kUnsetFloatPos ? CPoint(kUnsetFloatPos, kUnsetFloatPos)
                                     : CPoint(sectionCoordinate(lines, "MRUFloatXPos", 0),
                                              sectionCoordinate(lines, "MRUFloatYPos", 0));
    }
    // Only the lines that are there count: a "Bars" larger than the lines
    // present (or than any list could be) reads no more than those.
    info.m_arrBarID.RemoveAll();
    const int bars = sectionInt(lines, "Bars", 0);
    // A Bar# line missing below the limit is entered as 0, which the list takes as a row end.
    for (int i = 0; i < bars && size_t(i) < lines.size(); ++i)
        insertListEntry(info.m_arrBarID, i, UINT(sectionInt(lines, ("Bar#" + std::to_string(i)).c_str(), 0)));
    return true;
}

// Zeros are row ends, and the list must start and end with one. With P a placeholder, 0, P, 0, 7
// loses P and becomes 0, 0, 7; the leading double is cut to 0, 7, and the closing end makes it 0,
// 7, 0. An empty list becomes a single 0.
void cleanBarList(CPtrArray& ids) {
    // Going from the back, a removal shifts only entries already visited, so the index stays
    // right.
    for (INT_PTR i = ids.GetUpperBound(); i >= 0; --i) {
        const UINT id = listEntry(ids, i);
        const bool placeholder = id & kPlaceholder;
        const bool doubledEnd = id == 0 && i > 0 && listEntry(ids, i - 1) == 0;
        if (placeholder || doubledEnd) ids.RemoveAt(i);
    }
    // A lone leading row end after a removed placeholder row is doubled too.
    while (ids.GetSize() >= 2 && listEntry(ids, 0) == 0 && listEntry(ids, 1) == 0) ids.RemoveAt(0);
    // The empty test must come first, as an empty list has no last entry to read. After this line
    // the list has at least one entry, so reading entry 0 below is valid.
    if (ids.IsEmpty() || listEntry(ids, ids.GetUpperBound()) != 0) insertListEntry(ids, ids.GetSize(), 0);
    if (listEntry(ids, 0) != 0) insertListEntry(ids, 0, 0);
}

// Infos of dock bars are passed over even if their id matches. The pointer still belongs to the
// state and is valid only as long as the state keeps the info.
CControlBarInfo* infoOfBar(const CDockState& state, UINT id) {
    for (int i = 0; i < state.GetCount(); ++i)
        if (CControlBarInfo* info = state.GetBarInfo(i); !info->m_bDockBar && info->m_nBarID == id) return info;
    return nullptr;
}

CControlBarInfo* dockInfoHolding(const CDockState& state, UINT id) {
    for (int i = 0; i < state.GetCount(); ++i) {
        CControlBarInfo* info = state.GetBarInfo(i);
        if (!info->m_bDockBar) continue;
        // Whole entries are compared, so one with the kPlaceholder bit matches only an id that has
        // it as well. An id of 0 would match a row end, so callers need a real bar id.
        for (INT_PTR k = 0; k < info->m_arrBarID.GetSize(); ++k)
            if (listEntry(info->m_arrBarID, k) == id) return info;
    }
    return nullptr;
}

// Moves the pointer itself without copying. It is taken out of `from` before it is added, because
// a state frees the infos it holds and two holders would free it twice. An info not found in
// `from` is added all the same.
void moveInfo(CDockState& from, CControlBarInfo* info, CDockState& to) {
    for (INT_PTR i = 0; i < from.m_arrBarInfo.GetSize(); ++i)
        if (from.m_arrBarInfo[i] == info) {
            from.m_arrBarInfo.RemoveAt(i);
            break;
        }
    to.m_arrBarInfo.Add(info);
}

// The caller owns the new info. The id list is copied, so changing one list leaves the other
// alone, while m_pBar points to the same bar. Fields are copied one by one: a new one must be
// added here or it is lost.
CControlBarInfo* copyInfo(const CControlBarInfo& info) {
    auto* copy = new CControlBarInfo;
    copy->m_nBarID = info.m_nBarID;
    copy->m_bVisible = info.m_bVisible;
    copy->m_bFloating = info.m_bFloating;
    copy->m_bHorz = info.m_bHorz;
    copy->m_bDockBar = info.m_bDockBar;
    copy->m_pointPos = info.m_pointPos;
    copy->m_nMRUWidth = info.m_nMRUWidth;
    copy->m_bDocking = info.m_bDocking;
    copy->m_uMRUDockID = info.m_uMRUDockID;
    copy->m_rectMRUDockPos = info.m_rectMRUDockPos;
    copy->m_dwMRUFloatStyle = info.m_dwMRUFloatStyle;
    copy->m_ptMRUFloatPos = info.m_ptMRUFloatPos;
    copy->m_arrBarID.Copy(info.m_arrBarID);
    copy->m_pBar = info.m_pBar;
    return copy;
}

// Can still give null: when there is no application object, or its main window is missing or not a
// frame.
CFrameWnd* frameOrMainWindow(CFrameWnd* frame) {
    if (frame) return frame;
    CWinApp* app = AfxGetApp();
    return app ? DYNAMIC_DOWNCAST(CFrameWnd, app->m_pMainWnd) : nullptr;
}

bool isMainWindow(CFrameWnd* frame) {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd == frame;
}

void layOutFrame(CFrameWnd* frame) {
    // Skips frames that are null, have no window or are minimised, and all frames while refresh is
    // disabled. Callers that measure windows afterwards must accept that no layout may have
    // happened.
    if (frame && frame->m_hWnd && !barIsRefreshDisabled() && !frame->IsIconic()) frame->RecalcLayout();
}

}  // namespace zylmain
