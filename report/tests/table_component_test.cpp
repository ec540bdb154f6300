// Tables on report pages: cells built from spreadsheet windows (sizes,
// widths, attributes), the table exports and their search for the sheet,
// the stored block read by Python, and damaged blocks refused.
#include "exports_tables.h"
#include "table_dialog.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "served_document.h"
#include "table_component.h"
#include "text_attributes.h"
#include "text_component.h"

#include <afx/file.h>
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <orvtest/dib_canvas.h>
#include <orvtest/message_boxes.h>
#include <zylsheet/zylsheet.h>
#include <zylutil/messages.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace reptest;

namespace {

// Gives a test an application with an MDI main frame, needed for the sheet windows, and a served
// document whose page takes the tables. Warnings are off from the start; a test that wants to see
// message boxes turns them on itself.
class Tables : public ::testing::Test {
protected:
    void SetUp() override {
        utlEnableWarnings(FALSE);
        app = new CWinApp("TableTest");
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        app->m_pMainWnd = frame;
        served = std::make_unique<ServedDocument>();
    }
    // The document goes first, while the frame and the application still exist. The frame is not
    // deleted here because an MFC frame window deletes itself once destroyed, and the queue is
    // drained before the application goes, so that waiting messages are handled while it is still
    // there.
    void TearDown() override {
        served.reset();
        frame->DestroyWindow();
        orvtest::drainQueue();
        delete app;
        utlEnableWarnings(TRUE);
    }
    CZylReportModel& model() { return served->doc.GetModel(); }

    // A sheet window of that size on the screen with `rows` x `columns`
    // cells holding "r,c", headers "H<c>" and column widths of 1 character.
    HWND sheet(const char* title, int rows, int columns, int width = 700, int height = 500) {
        HWND s = shCreateWindow(title, 0, 2);
        EXPECT_NE(s, nullptr);
        ::MoveWindow(s, 0, 0, width, height, TRUE);
        shUpdateWindow(s, FALSE);
        for (int c = 0; c < columns; ++c) {
            shSetHeader(s, c, ("H" + std::to_string(c)).c_str());
            for (int r = 0; r < rows; ++r) shSetStr(s, r, c, (std::to_string(r) + "," + std::to_string(c)).c_str());
        }
        shUpdateWindow(s, TRUE);
        return s;
    }

    // A named table on the page (its one empty cell in `rect`).
    CZylReportTableComponent* table(const char* name, CRect rect = CRect(100, 100, 500, 300)) {
        auto* t = new CZylReportTableComponent;
        // The qualified call runs the kit's own insertion, whatever the report's model overrides.
        // The table stays on the page afterwards, so tests use the returned pointer without
        // deleting it.
        model().CODModel::InsertComponent(static_cast<CODComponent*>(t));
        t->Create(rect);
        t->SetName(name);
        return t;
    }

    CWinApp* app = nullptr;
    CMDIFrameWnd* frame = nullptr;
    std::unique_ptr<ServedDocument> served;
};

// A copy of what a table's text cell shows, taken by cellsOf(). Text and bounds are copies and
// keep their old values when the table changes; `component` points to the table's own child and is
// good only as long as the table keeps it.
struct Cell {
    int row = -1, column = -1;
    std::string text;
    CRect bounds;
    CZylReportTextComponent* component = nullptr;
};

// Goes through the children in their order and leaves out those that are no report text
// components, so the size of the result counts text cells, not children.
std::vector<Cell> cellsOf(const CZylReportTableComponent& t) {
    std::vector<Cell> cells;
    for (int i = 0; i < t.GetChildCount(); ++i) {
        Cell c;
        c.component = dynamic_cast<CZylReportTextComponent*>(t.GetChild(i));
        if (!c.component) continue;
        c.component->GetValue(REP_PROP_CELL_ROW, c.row);
        c.component->GetValue(REP_PROP_CELL_COLUMN, c.column);
        c.text = static_cast<LPCSTR>(c.component->GetText());
        c.bounds = c.component->GetBounds();
        cells.push_back(c);
    }
    return cells;
}

// The result points into the vector passed in. With a temporary, as in cellAt(cellsOf(*t), 0,
// 0)->text, it may be used only within the same expression.
const Cell* cellAt(const std::vector<Cell>& cells, int row, int column) {
    for (const Cell& c : cells)
        if (c.row == row && c.column == column) return &c;
    return nullptr;
}

// The value starts at -1, which no test expects of an attribute, so one that is not delivered does
// not pass for a real 0.
int attribute(const Cell& cell, DWORD id) {
    int value = -1;
    repGetTextAttribute(*cell.component, id, value);
    return value;
}

std::vector<BYTE> stored(CObject& object) {
    return archivedBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// The bytes are taken by value because CMemFile works on a writable buffer that it does not copy.
// The archive is declared after the file and so closes before it, and an exception from Serialize
// reaches the caller, where raisedBy can catch it.
void load(CObject& object, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

}  // namespace

TEST_F(Tables, ALargeVisibleSheetGivesTitleHeaderAndFiftyRowsOfTwentyColumns) {
    // 200 rows of 18 pixels under the header, 40 columns of 14 pixels.
    HWND s = sheet("Large", 200, 40, 48 + 40 * 14 + 60, 18 * 201 + 80);
    shSetColWidth(s, -1, 1);
    DWORD rows = 0, columns = 0;
    ASSERT_TRUE(shGetVisibleCells(s, &rows, &columns));
    // The sheet must show more than a table takes, 200 rows and 40 columns against 50 and 20;
    // otherwise the counts below would come from the window's size and not from the table's
    // limits.
    ASSERT_GE(rows, 200u);
    ASSERT_GE(columns, 40u);
    CZylReportTableComponent* t = table("Results");
    t->SetSheet(s);
    const std::vector<Cell> cells = cellsOf(*t);
    std::map<int, int> perRow;
    for (const Cell& c : cells) ++perRow[c.row];
    // Row 0 is the title, row 1 the header and rows 2 to 51 the 50 data rows, which makes 52 rows
    // and 1 + 51 * 20 = 1021 cells. Sheet row r therefore lands in table row r + 2: "49,19" is
    // found in row 51.
    EXPECT_EQ(perRow.size(), 52u);
    EXPECT_EQ(perRow[0], 1) << "one title cell";
    EXPECT_EQ(perRow[1], 20);
    EXPECT_EQ(perRow[51], 20);
    EXPECT_EQ(cells.size(), 1u + 51u * 20u);
    ASSERT_NE(cellAt(cells, 0, 0), nullptr);
    EXPECT_EQ(cellAt(cells, 0, 0)->text, "Large");
    EXPECT_EQ(cellAt(cells, 1, 19)->text, "H19");
    EXPECT_EQ(cellAt(cells, 2, 0)->text, "0,0");
    EXPECT_EQ(cellAt(cells, 51, 19)->text, "49,19");
    EXPECT_FALSE(t->IsEmpty());
    EXPECT_EQ(t->GetBounds(), CRect(100, 100, 500, 300)) << "the table keeps its place and size";
}

TEST_F(Tables, AZeroByZeroVisibleRangeTakesTwentyRowsAndTenColumnsCutToTheSheet) {
    HWND s = sheet("Tiny", 5, 3, 60, 30);
    // Starting at 9 shows that the zeros checked below were written by the call and are not left
    // over from the declaration.
    DWORD rows = 9, columns = 9;
    shGetVisibleCells(s, &rows, &columns);
    ASSERT_EQ(rows, 0u);
    ASSERT_EQ(columns, 0u);
    CZylReportTableComponent* t = table("Tiny");
    t->SetSheet(s);
    EXPECT_EQ(cellsOf(*t).size(), 1u + 6u * 3u) << "5 data rows and the header of 3 columns";
}

TEST_F(Tables, WidthsFollowTheDigitWidthAndHiddenColumnsGetNoCell) {
    HWND s = sheet("Widths", 3, 4);
    shSetColWidth(s, 0, 8);
    shSetColWidth(s, 1, 12);
    shSetColWidth(s, 2, -1);
    shSetColWidth(s, 3, 5);
    // A table that has no cells yet keeps the cells as they were laid out.
    CZylReportTableComponent t;
    model().CODModel::InsertComponent(static_cast<CODComponent*>(&t));
    // The arguments after the window are the number of rows, the number of columns, the first row
    // and the first column.
    ASSERT_EQ(t.BuildCells(s, 3, 4, 0, 0), 1);
    const std::vector<Cell> cells = cellsOf(t);
    const Cell* first = cellAt(cells, 2, 0);
    const Cell* second = cellAt(cells, 2, 1);
    const Cell* fourth = cellAt(cells, 2, 3);
    ASSERT_TRUE(first && second && fourth);
    const int margins = 20;  // left and right margins of 10
    // The digit width depends on the font, so it is worked out from the first column (8
    // characters) and then tested on the columns of 12 and 5.
    const int digit = (first->bounds.Width() - margins) / 8;
    EXPECT_GT(digit, 0);
    EXPECT_EQ(first->bounds.Width(), 8 * digit + margins);
    EXPECT_EQ(second->bounds.Width(), 12 * digit + margins);
    EXPECT_EQ(fourth->bounds.left, second->bounds.right) << "the hidden column takes no room";
    EXPECT_EQ(fourth->bounds.Width(), 5 * digit + margins);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(cellAt(cells, row, 2), nullptr) << row;
    const Cell* title = cellAt(cells, 0, 0);
    ASSERT_NE(title, nullptr);
    // The visible columns have 8 + 12 + 5 = 25 characters, but the margins are counted for all
    // four columns. With a digit of 7 pixels the title would be 25 * 7 + 80 = 255 wide, 20 more
    // than the 76 + 104 + 55 = 235 of the cells below it.
    EXPECT_EQ(title->bounds.Width(), 25 * digit + 4 * margins) << "the title counts the hidden column's margins";
    EXPECT_EQ(first->bounds.Height(), title->bounds.Height());
    // This table is a local, so it has to leave the model before the test ends; the model outlives
    // it until TearDown and would be left with a pointer to a destroyed object.
    model().CODModel::RemoveComponent(static_cast<CODComponent*>(&t));

    shSetColWidth(s, 0, -1);
    CZylReportTableComponent* hiddenLeft = table("HiddenLeft");
    hiddenLeft->BuildCells(s, 3, 4, 0, 0);
    const std::vector<Cell> without = cellsOf(*hiddenLeft);
    for (const Cell& c : without) EXPECT_NE(c.row, 0) << "no title when the left column is hidden";
}

TEST_F(Tables, CellsTakeTheSheetsAttributes) {
    HWND s = shCreateWindow("Attributes", 0, 2);
    ::MoveWindow(s, 0, 0, 700, 400, TRUE);
    struct Case {
        UINT style, align, filled, colour;
        int weight, italic, alignment;
        bool filledCell;
        COLORREF rgb;
    } cases[] = {
        {0, 0, 0, 0, 400, 0, 2, false, RGB(0, 0, 0)},     {1, 1, 0, 9, 700, 0, 0, false, RGB(255, 0, 0)},
        {2, 2, 1, 12, 400, 1, 2, true, RGB(0, 0, 255)},   {3, 3, 0, 2, 700, 1, 1, false, RGB(0, 128, 0)},
        {4, 7, 0, 0, 400, 0, 0, false, RGB(0, 0, 0)},
    };
    const int count = int(std::size(cases));
    // An attribute holds for the cells written after it, so all four are set before the text goes
    // in. Each case gets a column of its own in sheet row 1. The last one, with style 4 and
    // alignment 7, must come out like plain text with alignment 0.
    for (int c = 0; c < count; ++c) {
        shSetCellAttr(s, SHATTR_STYLE, cases[c].style);
        shSetCellAttr(s, SHATTR_ALIGN, cases[c].align);
        shSetCellAttr(s, SHATTR_FILLED, cases[c].filled);
        shSetCellAttr(s, SHATTR_COLOR, cases[c].colour);
        shSetStr(s, 1, c, "x");
    }
    CZylReportTableComponent* t = table("Attributes");
    // One data row is taken, starting at sheet row 1. Table rows count from the start of the area,
    // so it is found in table row 2, just as sheet row 0 is when a table starts there.
    t->BuildCells(s, 1, count, 1, 0);
    const std::vector<Cell> cells = cellsOf(*t);
    for (int c = 0; c < count; ++c) {
        const Cell* cell = cellAt(cells, 2, c);
        ASSERT_NE(cell, nullptr) << c;
        EXPECT_EQ(attribute(*cell, REP_TEXT_FONT_WEIGHT), cases[c].weight) << c;
        EXPECT_EQ(attribute(*cell, REP_TEXT_FONT_ITALIC), cases[c].italic) << c;
        EXPECT_EQ(attribute(*cell, REP_TEXT_HORZ_ALIGNMENT), cases[c].alignment) << c;
        EXPECT_EQ(COLORREF(attribute(*cell, REP_TEXT_FONT_COLOR)), cases[c].rgb) << c;
        EXPECT_EQ(attribute(*cell, REP_TEXT_FILL_TRANSPARENT) == 0, cases[c].filledCell) << c;
        if (cases[c].filledCell) {
            EXPECT_EQ(COLORREF(attribute(*cell, REP_TEXT_FILL_COLOR)), GetSysColor(COLOR_BTNFACE));
        }
        EXPECT_EQ(attribute(*cell, REP_TEXT_POINT_SIZE), 9) << c;
        int editing = -1;
        EXPECT_TRUE(cell->component->GetValue(REP_PROP_KIT_TEXT_EDIT, editing));
        EXPECT_EQ(editing, 0) << c;
    }
    CString face;
    ASSERT_TRUE(repGetTextFace(*cellAt(cells, 2, 0)->component, face));
    EXPECT_EQ(face, "Arial");
    const Cell* title = cellAt(cells, 0, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Attributes");
    EXPECT_EQ(COLORREF(attribute(*title, REP_TEXT_FILL_COLOR)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(COLORREF(attribute(*title, REP_TEXT_FONT_COLOR)), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(attribute(*title, REP_TEXT_HORZ_ALIGNMENT), 0);
}

TEST_F(Tables, HeadersOfASpectrumResultSheetComeOutFilledAndCentred) {
    // The spectrum module writes headers and units with attributes 4 = 1 and
    // 3 = 3, numbers without them.
    HWND s = shCreateWindow("Spectrum 1", 0, 2);
    ::MoveWindow(s, 0, 0, 700, 400, TRUE);
    shSetCellAttr(s, 4, 1);
    shSetCellAttr(s, 3, 3);
    shSetHeader(s, 0, "Energy");
    shSetHeader(s, 1, "Counts");
    shSetStr(s, 0, 0, "keV");
    shSetStr(s, 0, 1, "cts");
    // Set back before the numbers are written, since they would otherwise be filled and centred
    // like the headers. The units are in sheet row 0 and so in table row 2, and the first number
    // is in table row 3.
    shSetCellAttr(s, 4, 0);
    shSetCellAttr(s, 3, 0);
    for (int r = 1; r < 6; ++r) {
        shSetDbl(s, r, 0, r * 0.01);
        shSetDbl(s, r, 1, r * 10);
    }
    CZylReportTableComponent* t = table("Spectrum");
    t->SetSheet(s);
    const std::vector<Cell> cells = cellsOf(*t);
    for (int row : {1, 2})
        for (int column : {0, 1}) {
            const Cell* cell = cellAt(cells, row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(attribute(*cell, REP_TEXT_HORZ_ALIGNMENT), 1) << row << " " << column;
            EXPECT_EQ(COLORREF(attribute(*cell, REP_TEXT_FILL_COLOR)), GetSysColor(COLOR_BTNFACE));
        }
    EXPECT_EQ(cellAt(cells, 1, 1)->text, "Counts");
    EXPECT_EQ(cellAt(cells, 2, 0)->text, "keV");
    EXPECT_EQ(attribute(*cellAt(cells, 3, 1), REP_TEXT_HORZ_ALIGNMENT), 2) << "numbers on the right";
}

TEST_F(Tables, SetSheetCellByPropertiesAndByPosition) {
    HWND s = sheet("Cells", 4, 3);
    CZylReportTableComponent* built = table("Built");
    built->SetSheet(s);
    // The row is the table's and not the sheet's: row 3 is the second data row, after the title,
    // the header and the first data row.
    EXPECT_TRUE(repSetSheetCell("Built", 3, 2, "changed"));
    EXPECT_EQ(cellAt(cellsOf(*built), 3, 2)->text, "changed");
    EXPECT_TRUE(model().IsModified());

    // Cells without row and column properties, two rows of three.
    auto* plain = new CZylReportTableComponent;
    model().CODModel::InsertComponent(static_cast<CODComponent*>(plain));
    plain->SetName("Plain");
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            auto* text = new CZylReportTextComponent;
            text->SetRect(CRect(column * 100, row * 50, column * 100 + 100, row * 50 + 50));
            plain->AppendChild(text);
        }
    // With three cells to a row, the cell at row 1, column 2 is child 1 * 3 + 2 = 5. Row 2 and
    // column 3 lie just outside the two by three cells, so the call returns FALSE.
    const struct {
        LONG row, column;
        BOOL set;
        int child;
    } cases[] = {{0, 0, TRUE, 0}, {1, 0, TRUE, 3}, {1, 2, TRUE, 5}, {2, 0, FALSE, -1}, {0, 3, FALSE, -1}};
    for (const auto& c : cases) {
        const std::string text = "at " + std::to_string(c.row) + "," + std::to_string(c.column);
        EXPECT_EQ(repSetSheetCell("Plain", c.row, c.column, text.c_str()), c.set) << text;
        if (c.child >= 0) {
            EXPECT_EQ(static_cast<CODTextComponent*>(plain->GetChild(c.child))->GetText(), text.c_str());
        }
    }
    EXPECT_FALSE(repSetSheetCell("Nothing", 0, 0, "x"));
    EXPECT_FALSE(repSetSheetCell(nullptr, 0, 0, "x"));
}

TEST_F(Tables, AnAreaFillsItsRowsAndColumnsFromTheFirstOnes) {
    sheet("Area", 10, 8);
    CZylReportTableComponent* t = table("Area");
    // The numbers are the first column, first row, last column and last row, with both ends
    // included: columns 3 to 4 and rows 2 to 5. Columns keep their sheet numbers in the table,
    // while rows are counted from the area's first row, which becomes table row 2.
    ASSERT_TRUE(repInsertTableFromSheetArea("Area", "Area", 3, 2, 4, 5));
    const std::vector<Cell> cells = cellsOf(*t);
    EXPECT_EQ(cells.size(), 1u + 5u * 2u) << "title, header and 4 rows of 2 columns";
    ASSERT_NE(cellAt(cells, 2, 3), nullptr);
    EXPECT_EQ(cellAt(cells, 2, 3)->text, "2,3");
    EXPECT_EQ(cellAt(cells, 5, 4)->text, "5,4");
    EXPECT_EQ(cellAt(cells, 1, 4)->text, "H4");
    EXPECT_EQ(cellAt(cells, 6, 3), nullptr);
    EXPECT_EQ(cellAt(cells, 2, 5), nullptr);

    // An area that ends before it starts, or at the ends of the numbers,
    // builds nothing; the table was there, so the call succeeds.
    const struct {
        // The third area covers the whole range of a LONG, so its row and column counts would be
        // 2^32 and do not fit in 32 bits. The last one is a single column with the highest number
        // there is. In each case the 11 cells built before must remain.
        LONG firstColumn, firstRow, lastColumn, lastRow;
    } empty[] = {{4, 2, 3, 5}, {0, 5, 1, 2}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MAX, 0, INT32_MAX, 3}};
    for (const auto& a : empty) {
        EXPECT_TRUE(repInsertTableFromSheetArea("Area", "Area", a.firstColumn, a.firstRow, a.lastColumn, a.lastRow));
        EXPECT_EQ(cellsOf(*t).size(), 11u) << a.firstColumn << " " << a.firstRow;
    }
}

TEST_F(Tables, SheetsAreFoundByTheirWholeTitleOnly) {
    // Sheet10 is opened first, so a search that accepted the beginning of a title would find it
    // for "Sheet1". Upper and lower case make no difference, as the search for "sheet10" shows.
    sheet("Sheet10", 2, 2);
    sheet("Sheet1", 3, 2);
    CZylReportTableComponent* t = table("Found");
    ASSERT_TRUE(repInsertTableFromSheet("Found", "Sheet1"));
    EXPECT_EQ(cellAt(cellsOf(*t), 0, 0)->text, "Sheet1");
    ASSERT_TRUE(repInsertTableFromSheet("Found", "sheet10"));
    EXPECT_EQ(cellAt(cellsOf(*t), 0, 0)->text, "Sheet10");
    EXPECT_FALSE(repInsertTableFromSheet("Found", "Sheet")) << "no part of a title";
    EXPECT_FALSE(repInsertTableFromSheet("Found", nullptr));
    EXPECT_FALSE(repInsertTableFromSheet("Missing", "Sheet1"));
    // A window of another type with that title is no spreadsheet.
    const Raised wrong = raisedBy([&] { t->SetSheet(frame->m_hWnd); });
    EXPECT_EQ(wrong.error, 1064);
    EXPECT_EQ(wrong.location, 5220043);
    EXPECT_EQ(raisedBy([&] { t->BuildCells(nullptr, 1, 1, 0, 0); }).location, 5220025);
}

TEST_F(Tables, ClearingLeavesOneEmptyCellOverTheTable) {
    HWND s = sheet("Clear", 3, 3);
    CZylReportTableComponent* t = table("Clear", CRect(0, 0, 400, 200));
    // Empty does not mean without children: a cleared table still has one text cell that covers
    // it, and counts as empty all the same.
    EXPECT_TRUE(t->IsEmpty());
    int fixed = -1;
    EXPECT_TRUE(t->GetValue(REP_PROP_FIXED, fixed));
    EXPECT_EQ(fixed, 0);
    t->SetSheet(s);
    EXPECT_FALSE(t->IsEmpty());
    t->ClearContents();
    ASSERT_EQ(t->GetChildCount(), 1);
    EXPECT_EQ(t->GetChild(0)->GetBounds(), CRect(0, 0, 400, 200));
    EXPECT_EQ(static_cast<CODTextComponent*>(t->GetChild(0))->GetText(), "");
}

TEST_F(Tables, AnEmptyTableDrawsTheHatchedPlaceholderAndABuiltOneItsCells) {
    HWND s = sheet("Drawn", 3, 3);
    CZylReportTableComponent* t = table("Drawn", CRect(0, 0, 300, 200));
    // Hatch pixels in the lowest fifth, where the last data row of the
    // built table lies (without a fill of its own).
    const auto hatched = [&] {
        // Each call draws the table afresh on a new canvas and counts the pixels of exactly
        // RGB(0xC0, 0xC0, 0xC0) in 29 lines of 300, so the same measure serves the table before
        // and after it is built.
        orvtest::DibCanvas canvas(300, 200);
        t->Draw(canvas.dc);
        int grey = 0;
        for (int y = 165; y < 194; ++y)
            for (int x = 0; x < 300; ++x) grey += canvas.at(x, y) == RGB(0xC0, 0xC0, 0xC0) ? 1 : 0;
        return grey;
    };
    EXPECT_GT(hatched(), 300);
    t->SetSheet(s);
    EXPECT_EQ(hatched(), 0);
}

TEST_F(Tables, TheBlockIsReadByPythonAndLoadsAgain) {
    CZylReportTableComponent t;
    t.m_filePattern = "results*.zst";
    t.m_firstRow = 2;
    t.m_firstColumn = 3;
    t.m_rowCount = 4;
    t.m_columnCount = 5;
    // The block is 12 bytes of header, 1 + 12 for the counted pattern and 4 * 4 for the numbers,
    // 41 in all, which is also the size it must state. The numbers follow in the order first row,
    // first column, row count, column count.
    const std::vector<BYTE> bytes = stored(t);
    {
        CFile out(scratchPath("table.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        out.Write(bytes.data(), UINT(bytes.size()));
    }
    // The table's block is the last one: header, pattern, four numbers.
    EXPECT_EQ(runPython("import struct\nb = open(r'" + scratchPath("table.bin") +
                        "', 'rb').read()\nblock = b[-(28 + 13):]\n"
                        "print(struct.unpack('<3I', block[:12]), block[12], block[13:25].decode(), "
                        "struct.unpack('<4i', block[25:]))"),
              "(1192298517, 3, 41) 12 results*.zst (2, 3, 4, 5)\n");
    CZylReportTableComponent loaded;
    load(loaded, bytes);
    EXPECT_EQ(loaded.m_filePattern, "results*.zst");
    EXPECT_EQ(loaded.m_firstRow, 2);
    EXPECT_EQ(loaded.m_columnCount, 5);
    EXPECT_EQ(stored(loaded), bytes);
}

TEST_F(Tables, OlderAndDamagedBlocksAreHandled) {
    CZylReportTableComponent t;
    t.m_filePattern = "a.zst";
    const std::vector<BYTE> whole = stored(t);
    // Cuts off the table's own block, so that `base` ends where a block would begin: 28 bytes for
    // the header and the four numbers, and 6 for the pattern, its length byte and the five
    // characters of "a.zst".
    const size_t block = whole.size() - (28 + 6);
    const std::string base(whole.begin(), whole.begin() + long(block));
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The literal is split after \x05 because the `a` that follows is a hex digit and would become
    // part of the escape.
    const std::string fields = std::string("\x05" "a.zst", 6) + u32(1) + u32(2) + u32(3) + u32(4);
    // A complete block has 12 + 6 + 16 = 34 bytes. Schema 2 has only the header and leaves the
    // pattern at "*.*"; a newer block with 8 more bytes loads the fields that are known. The
    // refused ones state 20 bytes, too few for the fields, or more than the stream holds, or have
    // a string count of 0x7FFFFFFF inside a block of 34 bytes.
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        const char* pattern;
    } cases[] = {
        {"schema 2", base + u32(0x47110815) + u32(2) + u32(12), 0, "*.*"},
        {"no block", base, 0, "*.*"},
        {"newer and longer", base + u32(0x47110815) + u32(4) + u32(34 + 8) + fields + std::string(8, '\x01'), 0,
         "a.zst"},
        {"shorter than its fields", base + u32(0x47110815) + u32(3) + u32(20) + fields, 1001, "*.*"},
        {"longer than the stream", base + u32(0x47110815) + u32(3) + u32(0xFFFFFFF0) + fields, 1001, "*.*"},
        {"pattern beyond the block", base + u32(0x47110815) + u32(3) + u32(34) + std::string("\xFF\xFF\xFF", 3) +
                                         u32(0x7FFFFFFF) + std::string(30, 'x'),
         1001, "*.*"},
    };
    for (const Case& c : cases) {
        CZylReportTableComponent loaded;
        const Raised r = raisedBy([&] { load(loaded, std::vector<BYTE>(c.bytes.begin(), c.bytes.end())); });
        EXPECT_EQ(r.error, c.error) << c.name;
        if (!c.error) {
            EXPECT_EQ(loaded.m_filePattern, c.pattern) << c.name;
        }
    }
}

TEST_F(Tables, AStoredTableWithTooManyOrForeignCellsIsRefused) {
    // Storing happens outside raisedBy, so only an error raised while loading is returned; 0 means
    // that the table was accepted.
    const auto refused = [](CZylReportTableComponent& t) {
        const std::vector<BYTE> bytes = stored(t);
        CZylReportTableComponent loaded;
        return raisedBy([&] { load(loaded, bytes); }).error;
    };
    CZylReportTableComponent full;
    // This is the size of the largest table built from a sheet, a title and 51 rows of 20 cells,
    // so whatever SetSheet builds can be loaded again. One cell more is refused.
    for (int i = 0; i < 1 + 51 * 20; ++i) full.AppendChild(new CZylReportTextComponent);
    EXPECT_EQ(refused(full), 0);
    full.AppendChild(new CZylReportTextComponent);
    EXPECT_EQ(refused(full), 1001);
    CZylReportTableComponent foreign;
    foreign.AppendChild(new CODRectComponent);
    EXPECT_EQ(refused(foreign), 1001);
}

TEST_F(Tables, APageWithATableLoadsAgainAndItsSeedOfThePageFuzzTargetToo) {
    HWND s = sheet("Seed", 3, 3);
    CZylReportTableComponent* t = table("Seed");
    t->SetSheet(s);
    t->m_filePattern = "*.zst";
    t->m_rowCount = 3;
    const auto pageBytes = [](CZylReportModel& m) {
        const std::vector<BYTE> bytes = archivedBytes([&](CArchive& ar) { m.WritePageArchive(ar); });
        return std::string(bytes.begin(), bytes.end());
    };
    const auto tableOf = [](const std::string& page) -> std::unique_ptr<CZylReportModel> {
        auto m = std::make_unique<CZylReportModel>();
        std::vector<BYTE> bytes(page.begin(), page.end());
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        m->ReadPageArchive(ar, CZylPageRecord(1), REP_READ_PAGE);
        return m;
    };
    const std::string page = pageBytes(model());
    {
        // Kept for a new seed: the byte that chooses the page reader, then the page.
        CFile out(scratchPath("page-table").c_str(), CFile::modeCreate | CFile::modeWrite);
        const std::string seed = std::string(1, '\0') + page;
        out.Write(seed.data(), UINT(seed.size()));
    }
    std::unique_ptr<CZylReportModel> loaded = tableOf(page);
    ASSERT_EQ(loaded->GetComponentCount(), 1);
    auto* again = dynamic_cast<CZylReportTableComponent*>(loaded->GetComponent(0));
    ASSERT_NE(again, nullptr);
    // The children are the title and four rows of three cells, the header and the three data rows,
    // so 13 in all.
    EXPECT_EQ(again->GetChildCount(), 1 + 4 * 3);
    EXPECT_EQ(again->m_filePattern, "*.zst");
    EXPECT_EQ(pageBytes(*loaded), page);

    // This seed comes from the source tree and not from the file written above, so it shows that a
    // page stored earlier still loads. Its first byte chooses the page reader and is no part of
    // the page, hence substr(1).
    const std::string seed = orvtest::readFile(orvtest::sourceDir() / "fuzz" / "corpus" / "report_page" / "page-table");
    ASSERT_FALSE(seed.empty());
    std::unique_ptr<CZylReportModel> fromSeed = tableOf(seed.substr(1));
    ASSERT_EQ(fromSeed->GetComponentCount(), 1);
    EXPECT_NE(dynamic_cast<CZylReportTableComponent*>(fromSeed->GetComponent(0)), nullptr);
}

namespace {

// What the user types into the table dialog: the text or sheet, then the
// number boxes (a message about them is answered by cancelling).
struct TableDialogRun {
    TableDialogRun(std::string typedSource = "", std::vector<std::string> typedNumbers = {})
        : source(std::move(typedSource)), numbers(std::move(typedNumbers)) {}
    std::string source;
    std::vector<std::string> numbers;
    // Filled in by fillTableDialog, like the caption and the table name, so that a test can close
    // the dialog from a message box and check what it showed.
    HWND dialog = nullptr;
    std::string caption, table;
};

// Notes the caption and the proposed table name before it types anything. `numbers` may have fewer
// entries than there are boxes, which leaves the remaining boxes as they were, but must not have
// more than kTableNumberFields.
int fillTableDialog(HWND dialog, void* context) {
    auto* run = static_cast<TableDialogRun*>(context);
    run->dialog = dialog;
    char text[128] = "";
    GetWindowText(dialog, text, sizeof text);
    run->caption = text;
    GetDlgItemText(dialog, kTableNameField, text, sizeof text);
    run->table = text;
    SetDlgItemText(dialog, kTableSourceField, run->source.c_str());
    for (size_t i = 0; i < run->numbers.size(); ++i)
        SetDlgItemText(dialog, kTableNumberFields[i], run->numbers[i].c_str());
    return IDOK;
}

// Adds the scripted message boxes to the fixture: `boxes` collects the texts, and `onBox` runs
// when a box comes up.
class TableDialogs : public Tables, protected orvtest::MessageBoxScript {};

}  // namespace

TEST_F(TableDialogs, TheCommandsChangeTheTableOrSayWhyNot) {
    utlEnableWarnings(TRUE);
    sheet("Counts", 6, 5);
    CZylReportTableComponent* t = table("Results");
    struct Case {
        const char* name;
        bool cell;
        TableDialogRun run;
        // 1 when the table was changed, 0 when the command failed and said why, 2 when the dialog
        // was cancelled after a message about the number boxes.
        LRESULT result;
        std::vector<std::string> boxes;
        size_t cells;
    } cases[] = {
        {"whole sheet", false, {"Counts", {}}, 1, {}, 1 + 7 * 5},
        {"area", false, {"counts", {"1", "2", "3", "3"}}, 1, {}, 1 + 3 * 3},
        {"cell", true, {"new text", {"2", "1"}}, 1, {}, 1 + 3 * 3},
        {"no cell there", true, {"x", {"9", "9"}}, 0, {"The table Results has no cell at row 9, column 9."}, 10},
        {"no sheet", false, {"Count", {}}, 0,
         {"There is no table Results, or no spreadsheet Count could be found or opened."}, 10},
        {"half an area", false, {"Counts", {"1", "", "3", ""}}, 2,
         {"Type all four numbers of the area, or none for the whole visible sheet."}, 10},
        {"row no number", true, {"x", {"two", "1"}}, 2, {"Type whole numbers for the row and the column."}, 10},
    };
    // The cases build on one another, on the same table: the whole sheet gives 36 cells, the area
    // of columns 1 to 3 and rows 2 to 3 replaces them with 10, and the failing cases after it must
    // leave those 10 alone. The reference is not const because the dialog handler writes into
    // `run`.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Wrong numbers leave the dialog open after the message, so it has to be cancelled from
        // here. The command is posted and not sent, so that it waits in the queue instead of
        // running inside the message box's handler.
        onBox = [&] {
            if (c.result == 2) PostMessage(c.run.dialog, WM_COMMAND, IDCANCEL, 0);
        };
        answerWhenEmpty = IDOK;
        winSetModalDialogHandler(&fillTableDialog, &c.run);
        EXPECT_EQ(c.cell ? repSetTableCellByDialog() : repInsertTableFromSheetByDialog(), c.result);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(c.run.caption, c.cell ? "Set Table Cell" : "Insert Table from Sheet");
        EXPECT_EQ(c.run.table, "Results") << "the page's table proposed";
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(cellsOf(*t).size(), c.cells);
    }
    // The function refers to the loop's `c`, which no longer exists, so it must not be called
    // again.
    onBox = nullptr;
    EXPECT_EQ(cellAt(cellsOf(*t), 2, 1)->text, "new text");
}
