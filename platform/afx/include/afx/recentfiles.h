#pragma once
// The most-recently-used file list: newest first, no duplicates (paths
// compare without regard to ASCII case), kept in a profile section with
// keys made from a format ("File%d", numbered from 1).
#include <windows.h>

#include <vector>

#include "afx/cmdtarget.h"
#include "afx/string.h"

class CRecentFileList {
public:
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return int(m_files.size()); }
    const CString& operator[](int index) const { return m_files.at(size_t(index)); }
    virtual ~CRecentFileList() = default;
    virtual void Add(LPCSTR pathName);
    virtual void Remove(int index);
    // Puts the entries into the menu in place of the item the update is
    // for ("&1 name" …), or disables it when the list is empty.
    virtual void UpdateMenu(CCmdUI* cmdUI);
    virtual void ReadList(LPCSTR profileName);
    virtual void WriteList(LPCSTR profileName) const;

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;

private:
    int m_nSize;
    std::vector<CString> m_files;
};
