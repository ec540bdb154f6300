// The sh calls over the table windows.
#include <afx/winapp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "sheet_window.h"
#include "zylsheet/zylsheet.h"

namespace zylsheet_calls {

// Counts only the windows made without a title, giving Table1, Table2 and so on; closing a window
// does not give its number back here.
int g_untitled = 0;
// Ticks once for each accepted shSetSelection; the stamp left in the table lets
// shGetWinWithSelection find the latest.
unsigned g_selectionClock = 0;

// Finds or creates the cell and stamps it with the writing attributes in force now, so rewriting a
// cell replaces its old look too. The caller still has to set the type and the value.
zylsheet::Cell& cellFor(CSheetDoc& s, int row, int column) {
    zylsheet::Cell& cell = s.cells[{row, column}];
    cell.align = s.attributes[SHATTR_ALIGN];
    cell.style = s.attributes[SHATTR_STYLE];
    cell.filled = s.attributes[SHATTR_FILLED] != 0;
    cell.decimals = s.attributes[SHATTR_DECIMALS];
    cell.colour = s.attributes[SHATTR_COLOR];
    cell.mark = s.attributes[SHATTR_MARK];
    return cell;
}

const zylsheet::Cell* cellAt(const CSheetDoc& s, int row, int column) {
    // A find rather than operator[], which would insert an empty cell on a mere read and so raise
    // the row and column counts.
    auto it = s.cells.find({row, column});
    return it == s.cells.end() ? nullptr : &it->second;
}

void copyOut(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return;
    // Cuts the text to size - 1 characters and ends it with a null: "hello" into 4 bytes gives
    // "hel". Going through "%s" keeps percent signs in a cell from being read as formats.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
}

}  // namespace zylsheet_calls

HWND zylsheet::createTableWindow(LPCSTR title, bool show) {
    CWnd* main = AfxGetMainWnd();
    // The casts to CMDIFrameWnd below rely on this check, and a table can only be a child of such
    // a frame.
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return nullptr;
    // A longer title is cut to 127 characters.
    char name[128];
    if (title && *title)
        std::snprintf(name, sizeof name, "%s", title);
    else
        std::snprintf(name, sizeof name, "Table%d", ++zylsheet_calls::g_untitled);
    auto* sheet = new CSheetDoc;
    // Numbers are written with two decimals until shSetCellAttr sets another count.
    sheet->attributes[SHATTR_DECIMALS] = 2;
    const DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | (show ? WS_VISIBLE : 0);
    if (!sheet->Create(nullptr, name, style, CFrameWnd::rectDefault, static_cast<CMDIFrameWnd*>(main)))
        return nullptr;  // a window that was not made deleted itself
    if (show) {
        sheet->ShowWindow(SW_SHOWNORMAL);
        static_cast<CMDIFrameWnd*>(main)->MDIActivate(sheet);
    } else {
        sheet->ShowWindow(SW_HIDE);  // the client shows every child it makes
    }
    return sheet->m_hWnd;
}

// The flags and the mode have no effect on the window made.
HWND shCreateWindow(LPCSTR title, DWORD, DWORD) { return zylsheet::createTableWindow(title, true); }

BOOL shDestroyWindow(HWND window) {
    if (!CSheetDoc::fromHandle(window)) return FALSE;
    return ::DestroyWindow(window);
}

BOOL shUpdateWindow(HWND window, BOOL show) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    // Set before the repaint below, so that call already finds the hold lifted.
    s->holdRepaint = !show;
    if (show) s->repaint();
    return TRUE;
}

BOOL shSetCellAttr(HWND window, UINT attribute, UINT value) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    // The RGB value is refused because shGetCellAttr derives it from the colour index; the size
    // test keeps the index inside the array.
    if (!s || attribute >= std::size(s->attributes) || attribute == SHATTR_RGB) return FALSE;
    s->attributes[attribute] = value;
    return TRUE;
}

BOOL shSetColWidth(HWND window, int column, int characters) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    // The fallback of 10 stands in for both 0 and -1; the hiding and showing branches below do not
    // use it.
    const int width = characters > 0 ? characters : 10;
    if (column < 0) {
        // Dropping the single widths and the hidden set makes every column follow the new default.
        // For column -1 even a width of -1 ends here: it shows all columns at 10 characters
        // instead of hiding them.
        s->widths.clear();
        s->hidden.clear();
        s->defaultWidth = width;
    } else if (characters < 0) {
        s->hidden.insert(column);
    } else if (characters == 0 && s->hidden.count(column)) {
        s->hidden.erase(column);  // shown again at the width it had
    } else {
        // A positive width given to a hidden column is stored, but the column stays hidden until a
        // call with 0.
        s->widths[column] = width;
    }
    s->repaint();
    return TRUE;
}

BOOL shSetRowLabelStart(HWND window, int start) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    s->rowLabelStart = start;
    s->repaint();
    return TRUE;
}

int shGetRowLabelStart(HWND window) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    return s ? s->rowLabelStart : 0;
}

int shGetColWidth(HWND window, int column) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    return s ? s->columnCharacters(column) : 0;
}

BOOL shSetHeader(HWND window, int column, LPCSTR text) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s || column < 0) return FALSE;
    // A null or empty text still leaves an entry, so the column counts in shGetCols although
    // shGetHeader returns FALSE for it.
    s->headers[column] = text ? text : "";
    s->repaint();
    return TRUE;
}

BOOL shSetStr(HWND window, int row, int column, LPCSTR text) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s || row < 0 || column < 0) return FALSE;
    zylsheet::Cell& cell = zylsheet_calls::cellFor(*s, row, column);
    // A number written here earlier stays in the cell; the type is what tells shGetDbl to read the
    // text instead.
    cell.type = SHCELL_TEXT;
    cell.text = text ? text : "";
    s->repaint();
    return TRUE;
}

BOOL shSetDbl(HWND window, int row, int column, double value) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s || row < 0 || column < 0) return FALSE;
    zylsheet::Cell& cell = zylsheet_calls::cellFor(*s, row, column);
    cell.type = SHCELL_NUMBER;
    cell.number = value;
    s->repaint();
    return TRUE;
}

BOOL shSetInt(HWND window, int row, int column, int value) {
    if (!shSetDbl(window, row, column, value)) return FALSE;
    // Has to follow the write: cellFor stamps the decimals of the writing attributes again, and
    // only then does 0 replace them. The table's own setting stays as it was for later cells. A
    // double holds each 32-bit integer exactly, so no digits are lost.
    zylsheet_calls::cellFor(*CSheetDoc::fromHandle(window), row, column).decimals = 0;
    return TRUE;
}

BOOL shSetLong(HWND window, int row, int column, LONG value) {
    // LONG has 32 bits on Windows, the same as int, so nothing is cut off.
    return shSetInt(window, row, column, value);
}

DWORD shSetProp(HWND window, UINT property, DWORD value) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s || property >= std::size(s->properties)) return 0;
    const DWORD previous = s->properties[property];
    s->properties[property] = value;
    return previous;
}

BOOL shGetProp(HWND window, UINT property, void* value, int size) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s || !value || size < 0) return FALSE;
    // A numbered property with too small a place falls through to the font test below, which
    // refuses it.
    if (property < std::size(s->properties) && size_t(size) >= sizeof(DWORD)) {
        std::memcpy(value, &s->properties[property], sizeof(DWORD));
        return TRUE;
    }
    if (property != SHPROP_FONT || size_t(size) < sizeof(SHFONTRECORD)) return FALSE;
    // Zeroed first, so the reserved field and the bytes behind the face name reach the caller as
    // zeros.
    SHFONTRECORD font{};
    font.pointSize = CSheetDoc::kFontPoints;
    std::snprintf(font.faceName, sizeof font.faceName, "%s", CSheetDoc::kFontFace);
    std::memcpy(value, &font, sizeof font);
    return TRUE;
}

// Blanking removes the cell instead of keeping an empty one, so the used rows and columns can
// shrink.
BOOL shSetBlank(HWND window, int row, int column) { return shDeleteCell(window, row, column); }

BOOL shDeleteCell(HWND window, int row, int column) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    // Erasing a cell that does not exist changes nothing and still counts as success.
    s->cells.erase({row, column});
    s->repaint();
    return TRUE;
}

HWND shGetWinWithSelection(void) {
    HWND best = nullptr;
    unsigned latest = 0;
    CWnd* main = AfxGetMainWnd();
    HWND client = main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient
                                                                        : nullptr;
    for (HWND w = client ? ::GetWindow(client, GW_CHILD) : nullptr; w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        CSheetDoc* s = CSheetDoc::fromHandle(w);
        // Children that are not tables give null and are passed over. The comparison is >= because
        // latest starts at 0, so a selection stamped 0 is found as well.
        if (s && s->selectionKind != SHSEL_NONE && s->selectionTime >= latest) {
            latest = s->selectionTime;
            best = w;
        }
    }
    return best;
}

UINT shGetSelection(HWND window, DWORD* index) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return SHSEL_NONE;
    // Without a selection *index is left untouched, so the caller must look at the kind first.
    if (index && s->selectionKind != SHSEL_NONE) *index = static_cast<DWORD>(s->selectionIndex);
    return s->selectionKind;
}

BOOL shSetSelection(HWND window, UINT kind, int index) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    // A negative index is refused even for SHSEL_NONE, where the index is otherwise ignored and
    // stored as 0.
    if (!s || kind > SHSEL_COLUMN || index < 0) return FALSE;
    s->selectionKind = kind;
    s->selectionIndex = kind == SHSEL_NONE ? 0 : index;
    s->selectionTime = ++zylsheet_calls::g_selectionClock;
    s->repaint();
    return TRUE;
}

UINT shGetCellType(HWND window, int row, int column) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    const zylsheet::Cell* cell = s ? zylsheet_calls::cellAt(*s, row, column) : nullptr;
    return cell ? cell->type : SHCELL_EMPTY;
}

UINT shGetCellAttr(HWND window, int row, int column, UINT attribute) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    const zylsheet::Cell* cell = s ? zylsheet_calls::cellAt(*s, row, column) : nullptr;
    if (!cell) return 0;
    switch (attribute) {
    case SHATTR_COLOR: return cell->colour;
    case SHATTR_MARK: return cell->mark;
    case SHATTR_ALIGN: return cell->align;
    case SHATTR_STYLE: return cell->style;
    case SHATTR_FILLED: return cell->filled ? 1 : 0;
    case SHATTR_RGB: return zylsheet::colourOfIndex(cell->colour);
    case SHATTR_DECIMALS: return cell->decimals;
    default: return 0;
    }
}

int shGetCols(HWND window) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return 0;
    // Headers are sorted by column, so the last entry is the highest; the cells need a full scan.
    // A header on column 4 over cells up to column 2 gives 5.
    int columns = s->headers.empty() ? 0 : s->headers.rbegin()->first + 1;
    for (const auto& [at, cell] : s->cells) columns = std::max(columns, at.second + 1);
    return columns;
}

int shGetRows(HWND window) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    // Headers do not count as rows: a table with headers alone has 0 rows but some columns.
    if (!s || s->cells.empty()) return 0;
    int rows = 0;
    for (const auto& [at, cell] : s->cells) rows = std::max(rows, at.first + 1);
    return rows;
}

int shGetMaxRowOfCol(HWND window, int column) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    int row = -1;
    if (!s) return row;
    for (const auto& [at, cell] : s->cells)
        if (at.second == column) row = std::max(row, at.first);
    return row;
}

BOOL shGetHeader(HWND window, int column, LPSTR buffer, int size) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    // Without a table the empty iterator only gives both branches one type; the test of s below
    // comes first, so it is not compared.
    auto it = s ? s->headers.find(column) : std::map<int, std::string>::const_iterator{};
    if (!s || it == s->headers.end()) {
        zylsheet_calls::copyOut("", buffer, size);
        return FALSE;
    }
    zylsheet_calls::copyOut(it->second, buffer, size);
    return !it->second.empty();
}

BOOL shGetStr(HWND window, int row, int column, LPSTR buffer, int size) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    const zylsheet::Cell* cell = s ? zylsheet_calls::cellAt(*s, row, column) : nullptr;
    // A number cell fills the buffer with its shown text but still returns FALSE, so FALSE does
    // not mean an empty buffer.
    zylsheet_calls::copyOut(cell ? s->shownText(*cell) : "", buffer, size);
    return cell && cell->type == SHCELL_TEXT;
}

BOOL shGetDbl(HWND window, int row, int column, double* value) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    const zylsheet::Cell* cell = s ? zylsheet_calls::cellAt(*s, row, column) : nullptr;
    if (!cell || !value) return FALSE;
    if (cell->type == SHCELL_NUMBER) {
        *value = cell->number;
        return TRUE;
    }
    char* end = nullptr;
    const double v = std::strtod(cell->text.c_str(), &end);
    // Only a text with no number at its start fails, and *value then keeps its old content. strtod
    // stops at the first character that does not fit, so "12 mm" gives 12.
    if (end == cell->text.c_str()) return FALSE;
    *value = v;
    return TRUE;
}

BOOL shCellVisible(HWND window, int row, int column, BOOL) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    int rows = 0, columns = 0;
    s->visibleCells(rows, columns);
    // The ranges exclude their end: with topRow 10 and 5 visible rows, rows 10 to 14 are in view.
    return row >= s->topRow && row < s->topRow + rows && column >= s->leftColumn && column < s->leftColumn + columns;
}

BOOL shGetVisibleCells(HWND window, DWORD* rows, DWORD* columns) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    int r = 0, c = 0;
    s->visibleCells(r, c);
    if (rows) *rows = static_cast<DWORD>(r);
    if (columns) *columns = static_cast<DWORD>(c);
    return TRUE;
}

BOOL shGetTopLeftCell(HWND window, int* row, int* column) {
    const CSheetDoc* s = CSheetDoc::fromHandle(window);
    if (!s) return FALSE;
    if (row) *row = s->topRow;
    if (column) *column = s->leftColumn;
    return TRUE;
}

BOOL shSetTopLeftCell(HWND window, int row, int column) {
    CSheetDoc* s = CSheetDoc::fromHandle(window);
    // There is no upper limit, so the view may start beyond the last used cell.
    if (!s || row < 0 || column < 0) return FALSE;
    s->topRow = row;
    s->leftColumn = column;
    s->repaint();
    return TRUE;
}
