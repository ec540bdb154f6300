#pragma once
// The items of a list box or of a combo box's list.
#include <windows.h>

#include <string>
#include <vector>

namespace orv_user {

struct ListItem {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    bool checked = false;  // a check-list box's check
};

struct ItemList {
    std::vector<ListItem> items;
    bool sorted = false;
    bool hasStrings = true;

    // Inserts at `index` (-1: the end, or the sorted place); returns the
    // index used, or -1 when `index` is out of range.
    int insert(int index, LPCSTR text, ULONG_PTR data);
    bool remove(int index);
    // Case-insensitive search starting after `after` (-1: from the top),
    // wrapping round; prefix or whole-text match.
    int find(int after, LPCSTR text, bool exact) const;
    bool valid(int index) const { return index >= 0 && static_cast<size_t>(index) < items.size(); }
    int count() const { return static_cast<int>(items.size()); }
};

}  // namespace orv_user
