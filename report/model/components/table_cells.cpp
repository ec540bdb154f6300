// Building a table's cells from a spreadsheet window: widths from the
// width of the sheet's digits, one row height, the title over the whole
// width, headers and data cells with the sheet's attributes.
#include "table_component.h"

#include "image_frame.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_viewport.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "text_attributes.h"
#include "text_component.h"
#include "text_measuring.h"

#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <climits>
#include <cstdlib>

namespace {

constexpr LONG kNoSheetToBuild = 5220025;
constexpr LONG kVisibleCellsUnread = 5220041;
constexpr LONG kTopLeftUnread = 5220042;
constexpr LONG kNoSpreadsheet = 5220043;
constexpr UINT kNoSpreadsheetText = 3002;
constexpr DWORD kDefaultVisibleRows = 20, kDefaultVisibleColumns = 10;
constexpr int kSheetTextLength = 260;
constexpr int kTitleRow = 0, kHeaderRow = 1;

// The spreadsheet's writing attributes that the table reads.
constexpr UINT kSheetStyle = 2, kSheetAlignment = 3, kSheetFilled = 4, kSheetColour = 7, kSheetFont = 11;

// A device context of a window, released when done.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDC() { ReleaseDC(m_window, m_dc); }
    // A copy would release the same device context twice.
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

void fillWithButtonFace(CZylReportTextComponent& cell) {
    repSetTextAttribute(cell, REP_TEXT_FILL_TRANSPARENT, 0);
    repSetTextAttribute(cell, REP_TEXT_FILL_COLOR, int(GetSysColor(COLOR_BTNFACE)));
}

// Height of the font and width of one digit, as the sheet's first cell
// shows them on `dc`, and the margins of a cell.
struct CellMeasures {
    int height = 0;
    int digitWidth = 0;
    int horizontalMargin = 0;
    int verticalMargin = 0;
};

// Gives a scratch text the attributes of sheet cell (0, 0) and measures its font on `dc`.
// BuildCells uses the result for all cells, so a cell with a larger font does not get a higher
// row.
CellMeasures measureCells(HDC dc, HWND sheet) {
    CZylReportTextComponent scratch;
    scratch.InitDefaults();
    scratch.SetRect(CRect(10, 0, 11, 1));
    repApplySheetCellAttributes(scratch, sheet, 0, 0, 0);
    CellMeasures m;
    HFONT font = repCreateTextFont(scratch, 0);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SIZE digits{};
    GetTextExtentPoint32(dc, "0123456789", 10, &digits);
    // The old font goes back first, because GDI does not delete a font that is still selected into
    // a device context.
    SelectObject(dc, previous);
    DeleteObject(font);
    m.height = std::abs(int(metrics.tmHeight));
    // Averages over the ten digits and drops the remainder: an extent of 75 gives a digit width of
    // 7.
    m.digitWidth = int(digits.cx / 10);
    const CRect margins = scratch.GetTextMargins();
    m.horizontalMargin = margins.left + margins.right;
    m.verticalMargin = margins.top + margins.bottom;
    return m;
}

CString windowCaption(HWND window) {
    char caption[kSheetTextLength + 1] = "";
    // The size includes the terminator, so a longer caption is cut to 260 characters.
    GetWindowText(window, caption, sizeof caption);
    return caption;
}

CString cellText(HWND sheet, int tableRow, int sheetRow, int column) {
    char text[kSheetTextLength] = "";
    if (tableRow == kTitleRow) return windowCaption(sheet);
    if (tableRow == kHeaderRow)
        shGetHeader(sheet, column, text, sizeof text);
    else
        shGetStr(sheet, sheetRow, column, text, sizeof text);
    return text;
}

}  // namespace

int repAlignmentOfSheetCell(UINT sheetAlignment) {
    switch (sheetAlignment) {
    case 0:
    case 2: return 2;
    case 3: return 1;
    // Values not listed, 1 among them, fall back to left.
    default: return 0;
    }
}

// `sheetRow` selects where the attributes are read, while `tableRow` is only recorded on the cell.
// This lets the title and header cells borrow the look of a sheet row that is not their own.
void repApplySheetCellAttributes(CZylReportTextComponent& cell, HWND sheet, int sheetRow, int tableRow, int column) {
    cell.SetValue(REP_PROP_CELL_ROW, tableRow);
    cell.SetValue(REP_PROP_CELL_COLUMN, column);
    repSetTextAttribute(cell, REP_TEXT_FONT_COLOR, int(shGetCellAttr(sheet, sheetRow, column, kSheetColour)));
    const UINT style = shGetCellAttr(sheet, sheetRow, column, kSheetStyle);
    // Bit 1 means bold and bit 2 italic, so 3 is both. Values outside 1 to 3 count as plain, even
    // if they have one of these bits set, as 5 has.
    const bool known = style >= 1 && style <= 3;
    repSetTextAttribute(cell, REP_TEXT_FONT_WEIGHT, known && (style & 1) ? FW_BOLD : FW_NORMAL);
    repSetTextAttribute(cell, REP_TEXT_FONT_ITALIC, known && (style & 2) ? 1 : 0);
    repSetTextAttribute(cell, REP_TEXT_HORZ_ALIGNMENT,
                        repAlignmentOfSheetCell(shGetCellAttr(sheet, sheetRow, column, kSheetAlignment)));
    if (shGetCellAttr(sheet, sheetRow, column, kSheetFilled) != 0) fillWithButtonFace(cell);
    SHFONTRECORD font{};
    if (shGetProp(sheet, kSheetFont, &font, sizeof font) && font.pointSize > 0) {
        // Ends the name inside its array even if the sheet filled every byte.
        font.faceName[sizeof font.faceName - 1] = '\0';
        repSetTextFace(cell, font.faceName);
        repSetTextAttribute(cell, REP_TEXT_POINT_SIZE, int(font.pointSize));
        repSetTextAttribute(cell, REP_TEXT_FONT_HEIGHT, repLogicalFontHeight(int(font.pointSize)));
    }
}

void CZylReportTableComponent::SetSheet(HWND sheet) {
    if (!sheet || !IsWindow(sheet) || docGetType(sheet) != DOCTYPE_SHEET)
        repThrowErrorText(repLoadString(kNoSpreadsheetText), 1064, kNoSpreadsheet);
    DWORD visibleRows = 0, visibleColumns = 0;
    const BOOL visible = shGetVisibleCells(sheet, &visibleRows, &visibleColumns);
    // A count of 0 from a successful call becomes 20 rows or 10 columns; a failed call still
    // throws below.
    if (visibleRows == 0) visibleRows = kDefaultVisibleRows;
    if (visibleColumns == 0) visibleColumns = kDefaultVisibleColumns;
    if (!visible) repThrowError(1001, kVisibleCellsUnread);
    const int totalRows = shGetRows(sheet), totalColumns = shGetCols(sheet);
    int topRow = 0, leftColumn = 0;
    if (!shGetTopLeftCell(sheet, &topRow, &leftColumn)) repThrowError(1001, kTopLeftUnread);
    // A top-left cell beyond the used cells leaves nothing to show.
    const DWORD rowsBelow = topRow < totalRows ? DWORD(totalRows - topRow) : 0;
    const DWORD columnsRight = leftColumn < totalColumns ? DWORD(totalColumns - leftColumn) : 0;
    // The smaller count wins: with 20 visible rows, a sheet of 30 rows scrolled to row 25 gives
    // min(20, 30 - 25) = 5 rows.
    const DWORD rows = std::min(visibleRows, rowsBelow), columns = std::min(visibleColumns, columnsRight);
    // The limits are applied while the counts are still unsigned, so a huge count cannot turn
    // negative in the cast to int. With 0 rows or columns BuildCells returns at once and the table
    // keeps its old cells.
    BuildCells(sheet, int(std::min<DWORD>(rows, kMaxRows)), int(std::min<DWORD>(columns, kMaxColumns)), topRow,
               leftColumn);
}

// Lays out all new cells in a local vector and swaps them in at the end, so an exception while
// they are being built leaves the old cells in place.
int CZylReportTableComponent::BuildCells(HWND sheet, int rows, int columns, int topRow, int leftColumn) {
    CRepWaitCursor wait;
    if (!sheet) repThrowError(1001, kNoSheetToBuild);
    if (rows <= 0 || columns <= 0) return 0;
    // LoadSheetFile passes its stored range uncut, so the limits are needed here too. They come
    // before the range test below, which uses the cut counts.
    columns = std::min(columns, kMaxColumns);
    rows = std::min(rows, kMaxRows);
    // Rows and columns are counted past the range's ends; a range at the
    // ends of the numbers holds no sheet cells.
    if (topRow < INT_MIN + 2 || topRow > INT_MAX - rows || leftColumn > INT_MAX - columns) return 0;
    // Taken before exchangeCells removes the old cells, since the table is put back into this
    // rectangle afterwards.
    const CRect oldRect = GetBounds();
    WindowDC dc(repGetCurrentViewport(FALSE)->GetWindow());
    const CellMeasures m = measureCells(dc.get(), sheet);

    const int lastColumn = leftColumn + columns - 1;
    int totalWidth = 0;
    for (int c = leftColumn; c <= lastColumn; ++c) totalWidth += shGetColWidth(sheet, c) * m.digitWidth + m.horizontalMargin;
    const int rowHeight = m.height + m.verticalMargin;

    Cells cells;
    int y = 0;
    for (int t = 0; t < rows + 2; ++t) {
        // Title and header take t = 0 and 1, so data starts at t = 2: with topRow 5 that is sheet
        // row 5 - 2 + 2 = 5.
        const int sheetRow = topRow - 2 + t;
        int x = 0;
        for (int c = leftColumn; c <= lastColumn; ++c) {
            const int width = shGetColWidth(sheet, c);
            // A column without width gets no cell and does not advance x. The title row is built
            // at the left column only.
            if (width <= 0 || (t == kTitleRow && c != leftColumn)) continue;
            // A column 8 digits wide, with digits of 7 and margins of 4, becomes 8 * 7 + 4 = 60
            // wide.
            CRect rect(x, y, x + width * m.digitWidth + m.horizontalMargin, y + rowHeight);
            if (t == kTitleRow) rect.right = totalWidth;
            auto cell = std::make_unique<CZylReportTextComponent>();
            cell->SetValue(REP_PROP_KIT_TEXT_EDIT, 1);
            cell->InitDefaults();
            CZylReportImage::SetPartBounds(cell.get(), rect);
            x = rect.right;
            cell->SetText(cellText(sheet, t, sheetRow, c));
            // With topRow 0 the title and header would ask for rows -2 and -1; both read row 0
            // instead.
            repApplySheetCellAttributes(*cell, sheet, std::max(sheetRow, 0), t, c);
            // These settings must follow repApplySheetCellAttributes, which would otherwise
            // overwrite them with the sheet's colour and alignment.
            if (t == kTitleRow) {
                fillWithButtonFace(*cell);
                repSetTextAttribute(*cell, REP_TEXT_FONT_COLOR, int(GetSysColor(COLOR_BTNTEXT)));
                repSetTextAttribute(*cell, REP_TEXT_HORZ_ALIGNMENT, 0);
            } else if (t == kHeaderRow) {
                fillWithButtonFace(*cell);
                // Replaces the colour just read from a row of 0 or above with the one the sheet
                // gives for row -1.
                repSetTextAttribute(*cell, REP_TEXT_FONT_COLOR, int(shGetCellAttr(sheet, -1, c, kSheetColour)));
            }
            cell->SetValue(REP_PROP_KIT_TEXT_EDIT, 0);
            cells.push_back(std::move(cell));
        }
        y += rowHeight;
    }
    // Ownership passes to the table here. If exchangeCells throws because the old cells were
    // entered into the page, the new ones are freed with the vector.
    exchangeCells(std::move(cells));
    // The cells were laid out from (0, 0): the table fits them into its place.
    if (!oldRect.IsRectEmpty()) setBounds(oldRect);
    // exchangeCells has already updated the model, but before the rectangle was restored, so the
    // model is told again.
    if (CODModel* model = GetModel()) model->UpdateComponent(this);
    return 1;
}
