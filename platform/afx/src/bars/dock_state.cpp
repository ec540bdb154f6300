// The dock state in profile files: one section per bar ("<name>-Bar<n>")
// and a summary section ("<name>-Summary"), through the application's
// profile functions, so whatever profile the application names is used.
#include "afx/bars.h"
#include "afx/winapp.h"

// Saves and restores a list of bar descriptions as integers in the application's profile. Saving
// numbers the bar sections from 0 without gaps and then records how many there are; loading reads
// that count and walks the same numbers to rebuild the list. Both directions must agree on keys
// and defaults, because several values are left out when they equal the default and come back only
// through the default given when reading. The state object owns its descriptions and deletes them
// in Clear.
IMPLEMENT_SERIAL(CDockState, CObject, 1)

namespace {

// A coordinate of -1 is not written and a missing one reads as -1, so it survives the round trip.
constexpr int kNoPos = -1;

// With no application object the default comes back, so a load then finds 0 bars and leaves the
// state empty.
int readInt(LPCSTR section, LPCSTR key, int defaultValue) {
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
}

void writeInt(LPCSTR section, LPCSTR key, int value) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, key, value);
}

CString barSection(LPCSTR profileName, int index) {
    CString section;
    section.Format("%s-Bar%d", profileName, index);
    return section;
}

}  // namespace

BOOL CControlBarInfo::SaveState(LPCSTR profileName, int index) {
    CString section = barSection(profileName, index);
    // The section is written whole: old keys of the bar go first.
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, nullptr, nullptr);
    writeInt(section, "BarID", int(m_nBarID));
    if (!m_bVisible) writeInt(section, "Visible", 0);
    // A docked bar leaves out both keys and so reads back as horizontal and not floating.
    if (m_bFloating) {
        writeInt(section, "Horz", m_bHorz ? 1 : 0);
        writeInt(section, "Floating", 1);
    }
    if (m_pointPos.x != kNoPos) writeInt(section, "XPos", m_pointPos.x);
    if (m_pointPos.y != kNoPos) writeInt(section, "YPos", m_pointPos.y);
    if (m_nMRUWidth != 32767) writeInt(section, "MRUWidth", m_nMRUWidth);
    if (m_bDocking) {
        writeInt(section, "Docking", 1);
        writeInt(section, "MRUDockID", int(m_uMRUDockID));
        writeInt(section, "MRUDockLeftPos", m_rectMRUDockPos.left);
        writeInt(section, "MRUDockTopPos", m_rectMRUDockPos.top);
        writeInt(section, "MRUDockRightPos", m_rectMRUDockPos.right);
        writeInt(section, "MRUDockBottomPos", m_rectMRUDockPos.bottom);
        writeInt(section, "MRUFloatStyle", int(m_dwMRUFloatStyle));
        writeInt(section, "MRUFloatXPos", m_ptMRUFloatPos.x);
        writeInt(section, "MRUFloatYPos", m_ptMRUFloatPos.y);
    }
    // A list of one entry is left out and reads back empty. Zero entries are written as well,
    // since SetDockState takes 0 as the end of a row: 0, 101, 0 gives Bars 3 and the keys Bar#0 to
    // Bar#2.
    if (m_arrBarID.GetSize() >= 2) {
        writeInt(section, "Bars", int(m_arrBarID.GetSize()));
        for (INT_PTR i = 0; i < m_arrBarID.GetSize(); ++i) {
            CString key;
            key.Format("Bar#%d", int(i));
            writeInt(section, key, int(reinterpret_cast<UINT_PTR>(m_arrBarID[i])));
        }
    }
    return TRUE;
}

BOOL CControlBarInfo::LoadState(LPCSTR profileName, int index, CDockState*) {
    CString section = barSection(profileName, index);
    m_nBarID = UINT(readInt(section, "BarID", 0));
    // A missing section also reads as 0, and the caller then drops this description.
    if (m_nBarID == 0) return FALSE;
    m_bVisible = readInt(section, "Visible", 1) != 0;
    m_bHorz = readInt(section, "Horz", 1) != 0;
    m_bFloating = readInt(section, "Floating", 0) != 0;
    m_pointPos = CPoint(readInt(section, "XPos", kNoPos), readInt(section, "YPos", kNoPos));
    m_nMRUWidth = readInt(section, "MRUWidth", 32767);
    m_bDocking = readInt(section, "Docking", 0) != 0;
    // Without Docking, the remembered positions keep the values the object already had.
    if (m_bDocking) {
        m_uMRUDockID = UINT(readInt(section, "MRUDockID", 0));
        m_rectMRUDockPos = CRect(readInt(section, "MRUDockLeftPos", 0), readInt(section, "MRUDockTopPos", 0),
                                 readInt(section, "MRUDockRightPos", 0), readInt(section, "MRUDockBottomPos", 0));
        m_dwMRUFloatStyle = DWORD(readInt(section, "MRUFloatStyle", 0));
        m_ptMRUFloatPos = CPoint(readInt(section, "MRUFloatXPos", 0), readInt(section, "MRUFloatYPos", 0));
    }
    int bars = readInt(section, "Bars", 0);
    m_arrBarID.RemoveAll();
    for (int i = 0; i < bars; ++i) {
        CString key;
        key.Format("Bar#%d", i);
        // Going through UINT keeps an id with its top bit set from being sign-extended into a
        // 64-bit pointer.
        m_arrBarID.Add(reinterpret_cast<void*>(UINT_PTR(UINT(readInt(section, key, 0)))));
    }
    // Which bars are dock bars is not stored; their ids say it.
    m_bDockBar = m_nBarID >= AFX_IDW_DOCKBAR_TOP && m_nBarID <= AFX_IDW_DOCKBAR_FLOAT;
    return TRUE;
}

void CDockState::Clear() {
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) delete static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
    m_arrBarInfo.RemoveAll();
}

void CDockState::SaveState(LPCSTR profileName) {
    int saved = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (GetBarInfo(i)->SaveState(profileName, saved)) ++saved;
    CString summary;
    summary.Format("%s-Summary", profileName);
    // Sections left by an earlier, longer save lie beyond this count and are not read.
    writeInt(summary, "Bars", saved);
    writeInt(summary, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
    writeInt(summary, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

void CDockState::LoadState(LPCSTR profileName) {
    Clear();
    CString summary;
    summary.Format("%s-Summary", profileName);
    int bars = readInt(summary, "Bars", 0);
    for (int i = 0; i < bars; ++i) {
        auto* info = new CControlBarInfo;
        if (info->LoadState(profileName, i, this))
            m_arrBarInfo.Add(info);
        else
            delete info;
    }
}
