#pragma once
// The file list of the report file dialogs: one item per report file with
// its name, size, type and time of the last change, in one of three views,
// sorted by a column.
#include <afx/controls.h>
#include <afx/gdi.h>
#include <afx/imagelist.h>

#include <string>
#include <vector>

// What the list keeps of a file; the item's lParam is the entry's index.
struct tagREPFILEENTRY {
    DWORD attributes = 0;  // the file's attribute bits (FILE_ATTRIBUTE_READONLY)
    DWORD size = 0;        // low 32 bits of the size in bytes
    FILETIME modified{};   // last write
    DWORD kind = 0;        // 1 page template, 0 report document; also the image index
    LPCSTR name = nullptr; // file name with its extension (owned by the list)
};

class CRepFileListCtrl : public CListCtrl {
public:
    CRepFileListCtrl();
    ~CRepFileListCtrl() override;

    // Images, font, columns; the large-icon view.
    void Init(HICON documentIcon, HICON templateIcon);
    // The new item's index; -1 when the entry could not be kept.
    int AddFile(LPCSTR name, const tagREPFILEENTRY& entry);
    void ClearEntries();
    // 1 and the entry for an index of an entry, else 0. The entry's name
    // stays valid until the entries are cleared.
    int GetEntry(int index, tagREPFILEENTRY* entry) const;
    // The first selected item, -1 when none is.
    int GetSelectedIndex() const;
    // The list style's view bits: LVS_ICON, LVS_SMALLICON, LVS_LIST or LVS_REPORT.
    void SetView(DWORD view);
    DWORD GetView() const;
    // Mode 0 descending, 1 ascending (the column kept), 2 a click on the
    // column's heading: ascending by a new column, the other direction for
    // the present one.
    void SortBy(UINT column, int mode);
    UINT GetSortColumn() const { return m_sortColumn; }
    BOOL IsAscending() const { return m_ascending; }

    // The texts of the size and modified columns.
    static std::string SizeText(DWORD size);
    static std::string ModifiedText(const FILETIME& modified);

protected:
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct Entry {
        tagREPFILEENTRY info;
        std::string name;
    };
    static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM list);

    CImageList m_largeImages;
    CImageList m_smallImages;
    UINT m_sortColumn = 0;  // 0 name, 1 size, 2 type, 3 modified
    BOOL m_ascending = TRUE;
    CFont m_font;
    std::vector<Entry> m_entries;
};
