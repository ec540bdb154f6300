// Table windows: cells, headers, selection, scrolling and how they look.
#include <gtest/gtest.h>

#include <afx/mdi.h>
#include <afx/winapp.h>

#include <QImage>

#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>

#include "main_frame_fixture.h"
#include "zylsheet/zylsheet.h"

namespace {

using Sheets = MainFrameTest;

// A picture of the window, and where its client area begins in it.
struct WindowPicture {
    QImage picture;
    // Added to a client coordinate, these give the pixel in the picture, which includes the
    // window's frame and caption.
    int dx = 0, dy = 0;
};

// Renders the window to a PNG in the test's temporary directory and loads it back. A failed
// rendering does not stop the test here, so callers assert that the picture is not null before
// reading pixels.
WindowPicture pictureOf(HWND sheet, const char* name) {
    WindowPicture shown;
    const auto png = (orvtest::tempDir() / name).string();
    EXPECT_TRUE(winRenderWindowToImage(sheet, png.c_str()));
    shown.picture = QImage(QString::fromStdString(png));
    POINT origin{0, 0};
    ::ClientToScreen(sheet, &origin);
    RECT outer{};
    ::GetWindowRect(sheet, &outer);
    // The frame's share is the distance from the outer corner to the client origin, both in screen
    // coordinates.
    shown.dx = origin.x - outer.left;
    shown.dy = origin.y - outer.top;
    return shown;
}

}  // namespace

TEST_F(Sheets, CellsHeadersAndTypes) {
    HWND sheet = shCreateWindow("Spectrum table", 0, 0);
    ASSERT_NE(sheet, nullptr);
    char title[64];
    ::GetWindowText(sheet, title, sizeof title);
    EXPECT_STREQ(title, "Spectrum table");
    shSetHeader(sheet, 1, "Intensity");
    shSetStr(sheet, 0, 1, "counts");
    shSetDbl(sheet, 1, 1, 2.5);
    shSetDbl(sheet, 7, 0, -1);
    // The extent follows the highest index written, not the number of cells: the cell at row 7
    // makes 8 rows although rows 2 to 6 are empty.
    EXPECT_EQ(shGetCols(sheet), 2);
    EXPECT_EQ(shGetRows(sheet), 8);
    EXPECT_EQ(shGetMaxRowOfCol(sheet, 1), 1);
    // A column without cells gives -1, since 0 would mean that its row 0 is filled.
    EXPECT_EQ(shGetMaxRowOfCol(sheet, 3), -1);
    EXPECT_EQ(shGetCellType(sheet, 0, 1), static_cast<UINT>(SHCELL_TEXT));
    EXPECT_EQ(shGetCellType(sheet, 1, 1), static_cast<UINT>(SHCELL_NUMBER));
    EXPECT_EQ(shGetCellType(sheet, 2, 1), static_cast<UINT>(SHCELL_EMPTY));
    char text[80];
    EXPECT_TRUE(shGetStr(sheet, 0, 1, text, sizeof text));
    EXPECT_STREQ(text, "counts");
    // The result only says whether the cell is text; the buffer receives the shown number all the
    // same, as the next check reads.
    EXPECT_FALSE(shGetStr(sheet, 1, 1, text, sizeof text)) << "a number is no text";
    EXPECT_STREQ(text, "2.50") << "shown with the decimals of the writing attribute";
    double value = 0;
    EXPECT_TRUE(shGetDbl(sheet, 1, 1, &value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(shGetDbl(sheet, 0, 1, &value));
    // A size of 5 leaves room for four characters and the closing NUL.
    EXPECT_TRUE(shGetHeader(sheet, 1, text, 5));
    EXPECT_STREQ(text, "Inte") << "cut to the buffer";
    shDeleteCell(sheet, 1, 1);
    EXPECT_EQ(shGetCellType(sheet, 1, 1), static_cast<UINT>(SHCELL_EMPTY));
    EXPECT_TRUE(shDestroyWindow(sheet));
    // A handle kept after its window was destroyed is refused.
    EXPECT_FALSE(shSetStr(sheet, 0, 0, "x")) << "the window is gone";
}

TEST_F(Sheets, WholeNumbersAndProperties) {
    HWND sheet = shCreateWindow("Counts", 0, 2);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(shSetInt(sheet, 1, 0, -42));
    EXPECT_EQ(shGetCellType(sheet, 1, 0), static_cast<UINT>(SHCELL_NUMBER));
    char text[16];
    shGetStr(sheet, 1, 0, text, sizeof text);
    EXPECT_STREQ(text, "-42") << "shown without decimals";
    double value = 0;
    EXPECT_TRUE(shGetDbl(sheet, 1, 0, &value));
    EXPECT_EQ(value, -42.0);
    // Setting returns the value held before, here the 0 a new window starts with.
    EXPECT_EQ(shSetProp(sheet, 2, 1), 0u);
    EXPECT_EQ(shSetProp(sheet, 2, 0), 1u) << "the previous value";
    // The window keeps eight properties, 0 to 7, so 8 is the first index outside.
    EXPECT_EQ(shSetProp(sheet, 8, 5), 0u) << "no such property";
    EXPECT_TRUE(shDestroyWindow(sheet));
    EXPECT_FALSE(shSetInt(sheet, 1, 0, 1));
    EXPECT_EQ(shSetProp(sheet, 2, 0), 0u);
}

TEST_F(Sheets, SelectionAcrossWindows) {
    HWND a = shCreateWindow(nullptr, 0, 0), b = shCreateWindow(nullptr, 0, 0);
    // Neither window has a selection yet.
    EXPECT_EQ(shGetWinWithSelection(), nullptr);
    shSetSelection(a, SHSEL_COLUMN, 2);
    shSetSelection(b, SHSEL_ROW, 4);
    EXPECT_EQ(shGetWinWithSelection(), b) << "the latest selection";
    DWORD index = 0;
    EXPECT_EQ(shGetSelection(a, &index), static_cast<UINT>(SHSEL_COLUMN));
    EXPECT_EQ(index, 2u);
    // Clearing the later selection brings the earlier one back, so the windows must keep the order
    // of their selections and not just the last window.
    shSetSelection(b, SHSEL_NONE, 0);
    EXPECT_EQ(shGetWinWithSelection(), a);
    char title[32];
    ::GetWindowText(b, title, sizeof title);
    // The second window made without a title gets a numbered one.
    EXPECT_STREQ(title, "Table2");
}

TEST_F(Sheets, ScrollingAndPicture) {
    HWND sheet = shCreateWindow(nullptr, 0, 0);
    ::MoveWindow(sheet, 0, 0, 400, 300, TRUE);
    shSetRowLabelStart(sheet, 1);
    shSetColWidth(sheet, 0, 14);
    shSetCellAttr(sheet, SHATTR_STYLE, SHSTYLE_BOLD);
    shSetHeader(sheet, 0, "Energy");
    shSetStr(sheet, 0, 0, "eV");
    // Forty rows of 18 pixels are far more than a window 300 pixels high can show, so there is
    // something to scroll.
    for (int r = 1; r <= 40; ++r) shSetDbl(sheet, r, 0, r * 0.5);
    shSetSelection(sheet, SHSEL_COLUMN, 0);
    DWORD rows = 0, columns = 0;
    ASSERT_TRUE(shGetVisibleCells(sheet, &rows, &columns));
    EXPECT_GT(rows, 5u);
    EXPECT_TRUE(shCellVisible(sheet, 3, 0, TRUE));
    // With row 0 on top, row 39 would begin at 18 + 39 * 18 = 720.
    EXPECT_FALSE(shCellVisible(sheet, 39, 0, TRUE));
    shSetTopLeftCell(sheet, 30, 0);
    int top = 0, left = 0;
    shGetTopLeftCell(sheet, &top, &left);
    EXPECT_EQ(top, 30);
    // With row 30 on top, row 39 begins at 18 + 9 * 18 = 180 and fits.
    EXPECT_TRUE(shCellVisible(sheet, 39, 0, TRUE));
    // Back to the top, because the pixels below are worked out for row 0 lying right under the
    // header.
    shSetTopLeftCell(sheet, 0, 0);
    const auto png = (orvtest::tempDir() / "sheet.png").string();
    ASSERT_TRUE(winRenderWindowToImage(sheet, png.c_str()));
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // The header row is grey, the selected column light blue, cells white.
    RECT client{};
    ::GetClientRect(sheet, &client);
    POINT origin{0, 0};
    ::ClientToScreen(sheet, &origin);
    RECT outer{};
    ::GetWindowRect(sheet, &outer);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    // Column 0 is 14 * 8 + 6 = 118 pixels wide and ends at 165, so x 200 lies in the header of
    // column 1, left of its centred letter.
    EXPECT_EQ(picture.pixel(dx + 200, dy + 5), qRgb(224, 224, 224));
    // y 60 falls in row 2. Its number is drawn at the right, so near the left edge only the
    // selection's ground shows.
    EXPECT_EQ(picture.pixel(dx + 52, dy + 60), qRgb(180, 200, 240)) << "the selected column";
    // Column 2 covers x 252 to 337 and holds neither cells nor the selection.
    EXPECT_EQ(picture.pixel(dx + 300, dy + 60), qRgb(255, 255, 255));
    // Looks for dark pixels in row 1 of column 0. The grid lines and the selection's blue are both
    // lighter than grey level 100, so only the strokes of the text can pass.
    bool text = false;
    for (int x = dx + 50; x < dx + 160; ++x)
        for (int y = dy + 36; y < dy + 54; ++y) text = text || qGray(picture.pixel(x, y)) < 100;
    EXPECT_TRUE(text) << "the value of row 1 drawn in its cell";
}

TEST_F(Sheets, ColourAndMarkingKeptPerCellAndDrawn) {
    HWND sheet = shCreateWindow("Marks", 0, 2);
    ASSERT_NE(sheet, nullptr);
    ::MoveWindow(sheet, 0, 0, 400, 200, TRUE);
    // Attributes set here go to the cells written afterwards, so they must come before the value
    // of row 1.
    shSetCellAttr(sheet, SHATTR_COLOR, 9);
    shSetCellAttr(sheet, SHATTR_MARK, SHMARK_MARKED);
    shSetCellAttr(sheet, SHATTR_STYLE, SHSTYLE_BOLD);
    shSetDbl(sheet, 1, 0, 888.88);
    // Colour and mark return to 0 for row 2 while row 1 keeps what it was written with; bold stays
    // on for both.
    shSetCellAttr(sheet, SHATTR_COLOR, 0);
    shSetCellAttr(sheet, SHATTR_MARK, 0);
    ASSERT_TRUE(shSetLong(sheet, 2, 0, 70000));
    // Each case reads one attribute of column 0 in a row. Row 3 was never written and gives 0, and
    // the RGB value is derived from the colour index: 9 is red, 0 black.
    struct Case {
        int row;
        UINT attribute, expected;
    } cases[] = {{1, SHATTR_COLOR, 9}, {1, SHATTR_MARK, SHMARK_MARKED}, {1, SHATTR_STYLE, SHSTYLE_BOLD},
                 {2, SHATTR_COLOR, 0}, {2, SHATTR_MARK, 0},             {2, SHATTR_DECIMALS, 0},
                 {3, SHATTR_COLOR, 0}, {1, SHATTR_RGB, RGB(255, 0, 0)}, {2, SHATTR_RGB, RGB(0, 0, 0)},
                 {1, 6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(shGetCellAttr(sheet, c.row, 0, c.attribute), c.expected) << c.row << " " << c.attribute;
    char text[16];
    shGetStr(sheet, 2, 0, text, sizeof text);
    EXPECT_STREQ(text, "70000") << "a long shown without decimals";
    EXPECT_EQ(shGetCellAttr(nullptr, 1, 0, SHATTR_COLOR), 0u);

    shSetSelection(sheet, SHSEL_ROW, 2);
    const WindowPicture shown = pictureOf(sheet, "marks.png");
    const QImage& picture = shown.picture;
    ASSERT_FALSE(picture.isNull());
    const int dx = shown.dx, dy = shown.dy;
    // Below the header and row 0, row 1 lies at y 36..53 of the client
    // area, row 2 at 54..71; column 0 starts at x 48.
    EXPECT_EQ(picture.pixel(dx + 52, dy + 38), qRgb(255, 200, 200)) << "the marked cell's ground";
    // Row 2 has no mark or fill of its own, so the ground of the selected row shows through.
    EXPECT_EQ(picture.pixel(dx + 52, dy + 56), qRgb(180, 200, 240)) << "the selected row's ground";
    // Counts the pixels of column 0 that pass the test, over its 86 pixels from x 48 and 17 of a
    // row's 18 lines; the last line belongs to the grid.
    auto countIn = [&](int top, auto test) {
        int n = 0;
        for (int x = dx + 48; x < dx + 134; ++x)
            for (int y = dy + top; y < dy + top + 17; ++y) n += test(QColor(picture.pixel(x, y))) ? 1 : 0;
        return n;
    };
    // The marked ground has green and blue at 200, so it does not count as red; only the strokes
    // do.
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto dark = [](const QColor& c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
    EXPECT_GT(countIn(36, red), 10) << "the value drawn in red";
    // No dark pixel at all: the colour index replaces black and is not drawn on top of it.
    EXPECT_EQ(countIn(36, dark), 0);
    EXPECT_GT(countIn(54, dark), 10) << "the long drawn in black over the selection";
}

TEST_F(Sheets, HiddenColumnKeepsItsWidth) {
    HWND sheet = shCreateWindow("Widths", 0, 2);
    ::MoveWindow(sheet, 0, 0, 600, 200, TRUE);
    // 30 characters take 30 * 8 + 6 = 246 pixels, against 86 for a column of the default width.
    shSetColWidth(sheet, 0, 30);
    DWORD rows = 0, shown = 0, columns = 0;
    shGetVisibleCells(sheet, &rows, &shown);
    shSetColWidth(sheet, 0, -1);
    shGetVisibleCells(sheet, &rows, &columns);
    // Hiding frees 246 pixels, room for two more columns of the default width.
    EXPECT_GT(columns, shown) << "the hidden column takes no room";
    // On a hidden column, width 0 means show it again, and the 30 characters set earlier come
    // back.
    shSetColWidth(sheet, 0, 0);
    shGetVisibleCells(sheet, &rows, &columns);
    EXPECT_EQ(columns, shown) << "shown again at 30 characters";
    // The same call now meets a shown column and gives it the default width, so more columns fit
    // than at 30 characters.
    shSetColWidth(sheet, 0, 0);
    shGetVisibleCells(sheet, &rows, &columns);
    EXPECT_GT(columns, shown) << "0 on a shown column: the default width";
}

TEST_F(Sheets, RowLabelStartIsReadBack) {
    HWND sheet = shCreateWindow(nullptr, 0, 0);
    // A new window labels row 1 with 1.
    EXPECT_EQ(shGetRowLabelStart(sheet), 1);
    shSetRowLabelStart(sheet, 0);
    EXPECT_EQ(shGetRowLabelStart(sheet), 0);
    // Negative starts are kept as given; row 1 would then be labelled -3.
    shSetRowLabelStart(sheet, -3);
    EXPECT_EQ(shGetRowLabelStart(sheet), -3);
    // A null handle reads 0, which is also a valid start, so the result alone does not tell the
    // two apart.
    EXPECT_EQ(shGetRowLabelStart(nullptr), 0);
    shDestroyWindow(sheet);
}

TEST_F(Sheets, LayoutReadBackAndFilledCellsDrawnOnTheHeaderGround) {
    HWND sheet = shCreateWindow("Layout", 0, 2);
    ::MoveWindow(sheet, 0, 0, 400, 200, TRUE);
    // Column -1 stands for the default width, which applies to the columns without one of their
    // own.
    shSetColWidth(sheet, -1, 12);
    shSetColWidth(sheet, 1, 8);
    shSetColWidth(sheet, 2, -1);
    shSetRowLabelStart(sheet, 5);
    // Columns 0 and 7 were never set and follow the default of 12, column 1 keeps its own 8, and
    // the hidden column 2 reads 0.
    const struct {
        int column, characters;
    } widths[] = {{0, 12}, {1, 8}, {2, 0}, {7, 12}};
    for (const auto& w : widths) EXPECT_EQ(shGetColWidth(sheet, w.column), w.characters) << w.column;
    EXPECT_EQ(shGetColWidth(nullptr, 0), 0);
    EXPECT_EQ(shGetRowLabelStart(sheet), 5);

    SHFONTRECORD font{};
    ASSERT_TRUE(shGetProp(sheet, SHPROP_FONT, &font, sizeof font));
    EXPECT_EQ(font.pointSize, 9u);
    EXPECT_STREQ(font.faceName, "Arial");
    // One byte less than the record is refused; the record is not cut to fit.
    EXPECT_FALSE(shGetProp(sheet, SHPROP_FONT, &font, sizeof font - 1)) << "a place too small";
    shSetProp(sheet, 3, 77);
    DWORD value = 0;
    ASSERT_TRUE(shGetProp(sheet, 3, &value, sizeof value));
    // A numbered property reads back what shSetProp stored.
    EXPECT_EQ(value, 77u);
    EXPECT_FALSE(shGetProp(sheet, 9, &value, sizeof value));
    EXPECT_FALSE(shSetCellAttr(sheet, SHATTR_RGB, 5)) << "the RGB colour follows the colour index";

    // Fill and alignment have to be set before the text is written, since a cell takes its
    // attributes at that moment.
    shSetCellAttr(sheet, SHATTR_FILLED, 1);
    shSetCellAttr(sheet, SHATTR_ALIGN, SHALIGN_CENTRE);
    shSetStr(sheet, 0, 0, "eV");
    EXPECT_EQ(shGetCellAttr(sheet, 0, 0, SHATTR_FILLED), 1u);
    EXPECT_EQ(shGetCellAttr(sheet, 0, 0, SHATTR_ALIGN), UINT(SHALIGN_CENTRE));
    const WindowPicture shown = pictureOf(sheet, "filled.png");
    ASSERT_FALSE(shown.picture.isNull());
    // Row 0 lies at y 18..35 of the client area, column 0 from x 48.
    EXPECT_EQ(shown.picture.pixel(shown.dx + 50, shown.dy + 20), qRgb(224, 224, 224));
}
