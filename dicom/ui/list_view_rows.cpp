// List view rows.
#include "ui/list_view_rows.h"

#include <strings.h>

// Implements the query's row list with window messages to a list view, which itself holds the
// texts and item data. With no window attached, changes do nothing and reads give 0 rows, an empty
// text or -1.
int ListViewRows::Count() const { return m_list ? int(SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0)) : 0; }

void ListViewRows::Clear() {
    if (m_list) SendMessage(m_list, LVM_DELETEALLITEMS, 0, 0);
}

void ListViewRows::Insert(int row, intptr_t itemData, const std::vector<std::string>& texts) {
    if (!m_list || texts.empty()) return;
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<LPSTR>(texts[0].c_str());
    item.lParam = LPARAM(itemData);
    int inserted = int(SendMessage(m_list, LVM_INSERTITEM, 0, LPARAM(&item)));
    // The control returns the index at which it placed the row, or -1 on failure; the other
    // columns go to that index, not to the one asked for.
    for (size_t column = 1; inserted >= 0 && column < texts.size(); ++column) {
        LVITEM sub{};
        sub.iSubItem = int(column);
        sub.pszText = const_cast<LPSTR>(texts[column].c_str());
        SendMessage(m_list, LVM_SETITEMTEXT, WPARAM(inserted), LPARAM(&sub));
    }
}

std::string ListViewRows::Text(int row, int column) const {
    char text[260] = {};
    LVITEM item{};
    // Callers count columns from 1, the control from 0.
    item.iSubItem = column - 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (m_list) SendMessage(m_list, LVM_GETITEMTEXT, WPARAM(row), LPARAM(&item));
    return text;
}

intptr_t ListViewRows::ItemData(int row) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!m_list || !SendMessage(m_list, LVM_GETITEM, 0, LPARAM(&item))) return -1;
    return intptr_t(item.lParam);
}

int ListViewRows::FindText(const std::string& text) const {
    // Ignores case and returns the first match. Text gives at most 259 characters, so a longer
    // text is never found.
    for (int row = 0; row < Count(); ++row)
        if (strcasecmp(Text(row, 1).c_str(), text.c_str()) == 0) return row;
    return -1;
}
