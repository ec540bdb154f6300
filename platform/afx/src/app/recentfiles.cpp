/*
 * Keeps a list of recently used paths, newest first, and moves it between a profile section and a
 * menu. ReadList fills it, Add and Remove change it in memory, and the changes last only once
 * WriteList has run. UpdateMenu works as a command update handler and rewrites the menu while
 * AfxUpdateMenuCmdUI is looping over it.
 */
#include "afx/recentfiles.h"

#include <cstdio>

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nSize(size > 0 ? size : 0) {}

void CRecentFileList::Add(LPCSTR pathName) {
    if (!pathName || !*pathName || m_nSize == 0) return;
    // The old entry goes before the new one is put in front: with size 3, adding c to A, B, C
    // gives c, A, B.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].CompareNoCase(pathName) == 0) {
            m_files.erase(m_files.begin() + long(i));
            break;
        }
    }
    m_files.insert(m_files.begin(), CString(pathName));
    if (int(m_files.size()) > m_nSize) m_files.resize(size_t(m_nSize));
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < int(m_files.size())) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI) {
    HMENU menu = cmdUI->m_hMenu;
    if (!menu) return;
    if (m_files.empty()) {
        cmdUI->Enable(FALSE);
        return;
    }
    // Replace the items of the range with the current entries.
    for (UINT id = m_nStart; id < m_nStart + UINT(m_nSize); ++id) ::DeleteMenu(menu, id, MF_BYCOMMAND);
    for (size_t i = 0; i < m_files.size(); ++i) {
        CString text;
        text.Format("&%d %s", int(i + 1), m_files[i].GetString());
        ::InsertMenu(menu, cmdUI->m_nIndex + UINT(i), MF_BYPOSITION | MF_STRING, m_nStart + UINT(i), text);
    }
    // Leaves the index on the last inserted item, so the caller's increment steps past them: three
    // files at position 5 fill 5 to 7, and the loop goes on at 8.
    cmdUI->m_nIndex += UINT(m_files.size()) - 1;
    cmdUI->m_nIndexMax = UINT(::GetMenuItemCount(menu));
    cmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList(LPCSTR profileName) {
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        char key[64];
        snprintf(key, sizeof key, m_strEntryFormat.GetString(), i + 1);
        char value[1024];
        ::GetPrivateProfileString(m_strSectionName, key, "", value, sizeof value, profileName);
        // Blank entries are skipped, so gaps close up and WriteList numbers the rest afresh from
        // 1.
        if (*value) m_files.emplace_back(value);
    }
}

// The null key deletes the whole section first; otherwise entries of a longer earlier list would
// linger.
void CRecentFileList::WriteList(LPCSTR profileName) const {
    ::WritePrivateProfileString(m_strSectionName, nullptr, nullptr, profileName);
    for (size_t i = 0; i < m_files.size(); ++i) {
        char key[64];
        snprintf(key, sizeof key, m_strEntryFormat.GetString(), int(i + 1));
        ::WritePrivateProfileString(m_strSectionName, key, m_files[i], profileName);
    }
}
