#pragma once
// A table on a report page: a range of cells of a spreadsheet window shown
// as a grid of report texts. One title row with the window's caption, one
// row of column headers and at most 50 data rows of at most 20 columns;
// column widths, row height, fonts, colours and alignment follow the
// spreadsheet. Each cell carries its table row (0 title, 1 header, 2 the
// first data row) and its spreadsheet column. A table holding at most one
// cell is empty and shows a hatched placeholder.
#include "group_component.h"

#include <cstdint>
#include <memory>
#include <vector>

class CZylReportTextComponent;

class CZylReportTableComponent : public CZylReportGroupComponent {
    DECLARE_SERIAL(CZylReportTableComponent)
public:
    static constexpr int kMaxRows = 50;
    static constexpr int kMaxColumns = 20;

    CZylReportTableComponent() = default;

    // One empty cell filling the rectangle (page units); the table is not
    // fixed. Needs the current page viewport. 0.
    int Create(const CRect& rect);
    // Fills the table from the window's visible cells. Error 1064 for no
    // window or one that is no spreadsheet, 1001 when the sheet's visible
    // range cannot be read.
    void SetSheet(HWND sheet);
    // Builds the cells of `rows` data rows and `columns` columns from the
    // top row and left column on (cut to 50 x 20); the table keeps its
    // rectangle and fits the cells into it. 1 built, 0 nothing to build;
    // error 1001 without a window or without a page viewport.
    int BuildCells(HWND sheet, int rows, int columns, int topRow, int leftColumn);
    // Fills the table from the only open spreadsheet window, or from the
    // one the user picks in the sheet selection dialog (always with
    // `alwaysAsk`); nothing without open spreadsheets.
    void ChooseSheet(BOOL alwaysAsk);
    // Fills the table from a spreadsheet file, through a window loaded for
    // it and destroyed again; the table's range or the visible cells. A
    // file of another type changes nothing; a missing file, one that does
    // not load or one that is no spreadsheet clears the table.
    void LoadSheetFile(LPCSTR path);
    // Fills the table from the first spreadsheet file in the documents
    // folder of the first record that matches the file pattern; cleared
    // when there is none.
    void FillFromRecord(const std::vector<uint32_t>& recordIds);

    int IsEmpty() override;
    // One empty cell over the table's rectangle in place of all cells.
    void ClearContents() override;

    // The group's data, then the table's block (schema 3): the file pattern
    // and the four range fields. A damaged block is refused with error 1001.
    void Serialize(CArchive& ar) override;

    // Where the table comes from inside a record: a name pattern of the
    // attached document and the range (0 rows or columns: the visible one).
    CString m_filePattern = "*.*";
    LONG m_firstRow = 0;
    LONG m_firstColumn = 0;
    LONG m_rowCount = 0;
    LONG m_columnCount = 0;

protected:
    void OnDraw(HDC dc) const override;

private:
    using Cells = std::vector<std::unique_ptr<CZylReportTextComponent>>;
    // A new text with an empty text filling the rectangle.
    static Cells oneEmptyCell(const CRect& rect);
    // The table holds exactly `cells` afterwards; the old ones are freed.
    void exchangeCells(Cells cells);
    // A stored table holds text cells only, no more than a full build makes.
    void checkLoadedCells() const;
    // Bounds of the table, or its one cell's rectangle.
    void setBounds(const CRect& rect);
};

// The attributes of spreadsheet cell (sheetRow, column) given to a table
// cell that stands in table row `tableRow`: row and column properties,
// font colour, weight, italic, alignment, fill and the sheet's font.
void repApplySheetCellAttributes(CZylReportTextComponent& cell, HWND sheet, int sheetRow, int tableRow, int column);
// The report alignment (0 left, 1 centre, 2 right) of a spreadsheet one.
int repAlignmentOfSheetCell(UINT sheetAlignment);
