// The field lists of the arrangement pages: each item is a field of the
// working table, drawn by the list itself, the mandatory block in bold.
#include <algorithm>

#include "arrangement_sheet.h"

// Reads the contents and selection of the arrangement lists and paints their items. The data of an
// item is a position in the working field table, so Positions gives the listed fields in display
// order, and DrawField takes the name from the table, not from the item's text. Drawing requests
// reach the list through OnChildNotify, which answers WM_DRAWITEM itself and leaves other messages
// to CListBox.
std::vector<int> CArcFieldListBox::Positions() const {
    std::vector<int> positions;
    for (int i = 0; i < GetCount(); ++i) positions.push_back(static_cast<int>(GetItemData(i)));
    return positions;
}

std::vector<int> CArcFieldListBox::SelectedItems() const {
    // A list box reports errors as -1, which would become a huge size; the lower bound turns that
    // into an empty selection.
    std::vector<int> items(static_cast<size_t>(std::max(0, GetSelCount())));
    if (!items.empty()) items.resize(static_cast<size_t>(std::max(0, GetSelItems(static_cast<int>(items.size()), items.data()))));
    return items;
}

BOOL CArcFieldListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawField(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result) *result = TRUE;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

void CArcFieldListBox::DrawField(const DRAWITEMSTRUCT& item) {
    // The item id is -1 when an empty list only wants its focus drawn. The last test skips an item
    // whose position lies outside the working table.
    if (!working_ || item.itemID == static_cast<UINT>(-1) || item.itemData >= working_->fields.size()) return;
    RECT client{};
    GetClientRect(&client);
    // An item cut off by the lower edge is left out entirely, not drawn in part.
    if (item.rcItem.bottom > client.bottom) return;
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    RECT box = item.rcItem;
    if (selected) {
        ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        HBRUSH background = ::CreateSolidBrush(::GetBkColor(dc));
        ::FillRect(dc, &box, background);
        ::DeleteObject(background);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    }
    HFONT bold = nullptr;
    HGDIOBJ previous = nullptr;
    // The index in the list decides here, not the position in the table: with boldCount_ 3, items
    // 0 to 2 are bold.
    if (static_cast<int>(item.itemID) < boldCount_) {
        LOGFONT font{};
        ::GetObject(::GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
        font.lfWeight = 600;
        bold = ::CreateFontIndirect(&font);
        previous = ::SelectObject(dc, bold);
    }
    // Keeps the text from painting its own background over the fill made above.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    box.left += 2;
    ::DrawText(dc, working_->fields[item.itemData].name, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetBkMode(dc, mode);
    // The bold font has to leave the device context before it can be deleted.
    if (bold) {
        ::SelectObject(dc, previous);
        ::DeleteObject(bold);
    }
}
