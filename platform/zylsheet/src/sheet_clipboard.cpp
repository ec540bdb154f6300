// Tables copied to the clipboard as tab-separated text.
#include "zylsheet/zylsheet.h"

#include <cstring>
#include <string>

#include "sheet_window.h"

namespace {

std::string tableText(const CSheetDoc& table, bool withHeaders) {
    // The column count includes headers without cells, so such a column gets an empty field in
    // each row.
    const int columns = shGetCols(table.m_hWnd), rows = shGetRows(table.m_hWnd);
    std::string text;
    auto line = [&](auto cellText) {
        bool first = true;
        for (int c = 0; c < columns; ++c) {
            // Skipped before the tab is added, so a hidden column leaves no empty field: A, hidden
            // B and C give A, one tab, C.
            if (table.hidden.count(c)) continue;
            if (!first) text += '\t';
            first = false;
            text += cellText(c);
        }
        text += "\r\n";
    };
    if (withHeaders)
        line([&](int c) {
            auto header = table.headers.find(c);
            return header != table.headers.end() ? header->second : std::string();
        });
    for (int r = 0; r < rows; ++r)
        line([&](int c) {
            auto cell = table.cells.find({r, c});
            return cell != table.cells.end() ? table.shownText(cell->second) : std::string();
        });
    return text;
}

} // namespace

extern "C" BOOL shCopyClipboard(HWND sheet, UINT what, DWORD flags) {
    CSheetDoc* table = CSheetDoc::fromHandle(sheet);
    if (table == nullptr || flags != 0 || (what != SHCOPY_CELLS && what != SHCOPY_ALL) || table->cells.empty())
        return FALSE;
    const std::string text = tableText(*table, what == SHCOPY_ALL);
    // The extra byte holds the terminating null that CF_TEXT requires. The block is filled before
    // the clipboard is opened, so a failed allocation leaves the old contents in place.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block == nullptr) return FALSE;
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    if (!::OpenClipboard(sheet)) {
        ::GlobalFree(block);
        return FALSE;
    }
    ::EmptyClipboard();
    const bool placed = ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
    // Once SetClipboardData succeeds the system owns the block, and freeing it here would break
    // the clipboard; only after a failure is it still ours to free.
    if (!placed) ::GlobalFree(block);
    return placed ? TRUE : FALSE;
}
