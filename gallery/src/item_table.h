#pragma once
// The display data of a page's items (titles, size texts, icons, marks,
// selection) as the request protocol's item properties 100 to 110 set and
// read them. Every change is told to the page with the list request.
#include <windows.h>

#include <string>
#include <vector>

namespace zylgal {

struct GalleryItem {
    WORD value = 0;
    char title[40] = {};
    char second[20] = {};
    DWORD_PTR icon = 0;
    DWORD_PTR object = static_cast<DWORD_PTR>(-1);  // an owned GDI object, -1 none
    BYTE protectedFlag = 0;
    BYTE locked = 0;
    BYTE selected = 0;
    BYTE changed = 0;
};

class ItemTable {
public:
    ItemTable(int count, HFONT font);
    ~ItemTable();
    ItemTable(const ItemTable&) = delete;
    ItemTable& operator=(const ItemTable&) = delete;

    int count() const { return static_cast<int>(items_.size()); }
    const GalleryItem& item(int index) const { return items_.at(static_cast<size_t>(index)); }

    // Index 0-based; properties outside 100 to 110 are ignored.
    void setProperty(int index, WORD property, DWORD_PTR value, DWORD flag);
    // 100 and 101 copy into `text` (40 and 20 bytes at least) and answer 0.
    DWORD_PTR getProperty(int index, WORD property, char* text) const;

    // Item numbers (1-based) of selected items; 0xFFFF when none.
    WORD firstSelected();
    WORD nextSelected();
    WORD lastSelected() const;
    // The item of the (k+1)-th selected record, 255 when there are fewer.
    WORD selectedAt(int k) const;

    HFONT setFont(HFONT font);
    HWND setPage(HWND page);

private:
    void tellPage(int index, DWORD flag, bool changed) const;
    int titleWidth(int index) const;
    void fitTitle(int index, const std::string& suffix);

    std::vector<GalleryItem> items_;
    std::vector<std::string> fullTitles_;  // as set, before fitting
    HFONT font_;
    WORD cursor_ = 0xFFFF;
    HWND page_ = nullptr;
};

}  // namespace zylgal
