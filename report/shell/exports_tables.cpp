/*
 * Sets the text of one table cell, or fills a whole table from a spreadsheet. Each export goes
 * through repChangeNamedComponent, whose lambda answers FALSE when the component found is not a
 * table. The two sheet exports share fillTable, which finds or opens the sheet through
 * SheetDocument and then runs the caller's fill step on the table and the sheet's window. The cell
 * export searches the table's children with findTableCell instead.
 */
#include "exports_tables.h"

#include "exports_components.h"
#include "sheet_document.h"
#include "table_component.h"
#include "text_component.h"

#include "report_property_ids.h"

#include <zylmain/documents.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <strings.h>

namespace {

constexpr DWORD kTitleLength = 260;

// The cell at (row, column): by its row and column properties, else by its
// place among the cells.
CODTextComponent* findTableCell(CZylReportTableComponent& table, LONG row, LONG column) {
    // A match by position is only remembered, because a later child may still carry the wanted row
    // and column properties, and that one wins.
    CODTextComponent* byPlace = nullptr;
    LONG placeRow = 0, placeColumn = 0;
    bool first = true;
    int previousLeft = 0;
    for (int i = 0; i < table.GetChildCount(); ++i) {
        auto* cell = dynamic_cast<CZylReportTextComponent*>(table.GetChild(i));
        if (!cell) continue;
        int cellRow = 0, cellColumn = 0;
        if (cell->GetValue(REP_PROP_CELL_ROW, cellRow) && cell->GetValue(REP_PROP_CELL_COLUMN, cellColumn) &&
            cellRow == row && cellColumn == column)
            return cell;
        const int left = cell->GetBounds().left;
        // Left edges 0, 50, 100, 0, 50 count as (0,0), (0,1), (0,2), (1,0), (1,1): the fourth edge
        // is not greater than 100, so it starts a row. This relies on the children being stored
        // row by row, from left to right.
        if (!first && left <= previousLeft) {
            ++placeRow;
            placeColumn = 0;
        }
        if (!byPlace && placeRow == row && placeColumn == column) byPlace = cell;
        previousLeft = left;
        first = false;
        ++placeColumn;
    }
    return byPlace;
}

struct SheetSearch {
    const char* text;
    HWND found = nullptr;
};

// A spreadsheet window whose whole title or path is the text.
BOOL CALLBACK matchSheet(HWND window, DWORD subDoc, LPARAM context) {
    auto* search = reinterpret_cast<SheetSearch*>(context);
    char name[kTitleLength] = "";
    if (docGetType(window) != DOCTYPE_SHEET) return TRUE;
    if (docGetTitle(window, name, sizeof name, subDoc) && strcasecmp(name, search->text) == 0) {
        search->found = window;
        return FALSE;
    }
    // Without the test of name[0], an empty search text would match a sheet whose path comes back
    // empty.
    if (docGetPathName(window, name, sizeof name, subDoc) && name[0] && strcasecmp(name, search->text) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findSheet(const char* text) {
    SheetSearch search{text};
    docEnum(&matchSheet, reinterpret_cast<LPARAM>(&search), DOCTYPE_SHEET, 0);
    return search.found;
}

// A spreadsheet window for the title or path: an open one, or one loaded
// from the file for this call only.
class SheetDocument {
public:
    // A sheet that is already open leaves m_loaded empty. One loaded here belongs to this object,
    // so its window must not be used after the object is gone; fillTable keeps the object until
    // its fill step has returned.
    explicit SheetDocument(const char* text) : m_window(findSheet(text)) {
        if (m_window) return;
        m_loaded = std::make_unique<CRepLoadedSheet>(text);
        m_window = m_loaded->GetSheet();
    }
    HWND window() const { return m_window; }

private:
    HWND m_window = nullptr;
    std::unique_ptr<CRepLoadedSheet> m_loaded;
};

BOOL fillTable(LPCSTR componentName, LPCSTR sheet, const std::function<void(CZylReportTableComponent&, HWND)>& fill) {
    if (!sheet) return FALSE;
    return repChangeNamedComponent(componentName, false, [&](CODComponent& component) {
        auto* table = dynamic_cast<CZylReportTableComponent*>(&component);
        if (!table) return FALSE;
        SheetDocument document(sheet);
        if (!document.window()) return FALSE;
        fill(*table, document.window());
        return TRUE;
    });
}

// The count of an area from `first` to `last`, both included; 0 for an
// area that ends before it starts.
int tableAreaCount(LONG first, LONG last) {
    // Counted in 64 bits because the difference of two LONGs can overflow. From 3 to 7 gives 5;
    // from 7 to 3 gives -3, which is raised to 0.
    const int64_t count = int64_t(last) - int64_t(first) + 1;
    return int(std::clamp<int64_t>(count, 0, INT32_MAX));
}

}  // namespace

extern "C" {

BOOL WINAPI repSetSheetCell(LPCSTR componentName, LONG row, LONG column, LPCSTR text) {
    return repChangeNamedComponent(componentName, true, [&](CODComponent& component) {
        auto* table = dynamic_cast<CZylReportTableComponent*>(&component);
        CODTextComponent* cell = table ? findTableCell(*table, row, column) : nullptr;
        if (!cell) return FALSE;
        cell->SetText(text ? text : "");
        return TRUE;
    });
}

BOOL WINAPI repInsertTableFromSheet(LPCSTR componentName, LPCSTR sheet) {
    return fillTable(componentName, sheet, [](CZylReportTableComponent& table, HWND window) { table.SetSheet(window); });
}

BOOL WINAPI repInsertTableFromSheetArea(LPCSTR componentName, LPCSTR sheet, LONG firstColumn, LONG firstRow,
                                        LONG lastColumn, LONG lastRow) {
    return fillTable(componentName, sheet, [=](CZylReportTableComponent& table, HWND window) {
        // BuildCells takes the counts before the start and rows before columns, while the export
        // takes columns first: columns 2 to 4 and rows 1 to 10 arrive as 10, 3, 1, 2.
        table.BuildCells(window, tableAreaCount(firstRow, lastRow), tableAreaCount(firstColumn, lastColumn), firstRow,
                         firstColumn);
    });
}

}  // extern "C"
