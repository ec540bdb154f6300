// The grid control driven by its calls and by messages as the user gives
// them: cells, locks, geometry and hit testing, clicks and keys with the
// notifications the parent gets, and the grid rendered to a picture.
#include "spread/spread.h"

#include <gtest/gtest.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>

#include <QImage>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the parent was told: the message, the control id and the record.
struct Note {
    UINT code;
    WPARAM id;
    // Kept as plain words so that a test can compare a whole record, field order included, with a
    // list of numbers.
    std::vector<int32_t> record;  // the record's 32-bit words, or the key
};
// Shared by hostProc and the tests; SetUp empties it, and tests that count notes clear it again
// before each step.
std::vector<Note> g_notes;
// When set, the parent destroys the control on the first note it gets.
bool g_destroyOnNote = false;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This comes before the recording, so a note that destroys the control leaves nothing in
    // g_notes. The control is found by the id in wParam and is gone before its SendMessage
    // returns.
    if (g_destroyOnNote && (message == SPN_CELLCLICK || message == SPN_KEYDOWN)) {
        DestroyWindow(GetDlgItem(window, static_cast<int>(wParam)));
        return 0;
    }
    if (message == SPN_CELLCLICK || message == SPN_ROWCLICK) {
        const size_t bytes = message == SPN_CELLCLICK ? sizeof(SPREAD_CELL) : sizeof(SPREAD_ROWCLICK);
        // lParam points to a local variable of the grid's press function, so the record must be
        // copied while the message is handled. A cell click gives 2 words, a row click 4.
        std::vector<int32_t> words(bytes / 4);
        std::memcpy(words.data(), reinterpret_cast<const void*>(lParam), bytes);
        g_notes.push_back({message, wParam, words});
        return 0;
    }
    if (message == WM_MOUSEWHEEL) {
        // For the wheel, id holds the whole wParam, whose high word is the wheel delta, and there
        // is no record.
        g_notes.push_back({message, wParam, {}});
        return 0;
    }
    if (message == SPN_KEYDOWN) {
        g_notes.push_back({message, wParam, {static_cast<int32_t>(LOWORD(lParam))}});
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// A host with a grid of 400 x 230 client pixels: header column 40, columns
// 80, header row and rows 20, so 10 whole data rows and 4 whole columns.
class Grids : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(spreadRegister());
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = "GridHost";
        // This runs for each test while the class stays registered in the process, so its result
        // is not checked.
        RegisterClass(&wc);
        host = CreateWindowEx(0, "GridHost", "Grid host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 230, nullptr, nullptr,
                              nullptr, nullptr);
        // For a child window the menu argument is the control id; the grid sends it back as wParam
        // of its notes.
        grid = CreateWindowEx(0, SPREAD_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 230, host,
                              reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        ASSERT_NE(grid, nullptr);
        // After the second of these calls both counts are above 0, which puts the active cell at
        // (1, 1); the click test starts from that.
        spreadSetColumnCount(grid, 5);
        spreadSetRowCount(grid, 30);
        g_notes.clear();
        g_destroyOnNote = false;
    }
    void TearDown() override {
        // Googletest runs TearDown even after a failed ASSERT, so a key held by one test cannot
        // leak into the next.
        winSetKeyDown(VK_SHIFT, false);
        winSetKeyDown(VK_CONTROL, false);
        // Destroying the host destroys its child grid too, and the grid's state is freed in its
        // WM_NCDESTROY.
        DestroyWindow(host);
        orvtest::drainQueue();
    }
    std::vector<int> marks() const {
        // The first call, without a buffer, returns just the count, which sizes the vector for the
        // second. The round brackets matter: braces would make a vector of one element.
        std::vector<int> rows(spreadGetMarkedRows(grid, nullptr, 0));
        spreadGetMarkedRows(grid, rows.data(), static_cast<int>(rows.size()));
        return rows;
    }
    HWND host = nullptr;
    HWND grid = nullptr;
};

}  // namespace

TEST_F(Grids, TextsHeadersAndCounts) {
    EXPECT_EQ(spreadGetColumnCount(grid), 5);
    EXPECT_EQ(spreadGetRowCount(grid), 30);
    EXPECT_TRUE(spreadSetText(grid, 2, SPREAD_HEADER, "Name"));
    EXPECT_TRUE(spreadSetText(grid, 2, 3, "cell 2,3"));
    EXPECT_FALSE(spreadSetText(grid, 6, 1, "beyond")) << "column 6 of 5";
    EXPECT_FALSE(spreadSetText(grid, 1, 31, "beyond")) << "row 31 of 30";
    // Room for 4 characters and the terminator, so the 8 characters of "cell 2,3" have to be cut.
    char text[5];
    EXPECT_EQ(spreadGetText(grid, 2, 3, text, sizeof text), 8) << "the full length";
    EXPECT_STREQ(text, "cell") << "cut to the buffer";
    EXPECT_EQ(spreadGetText(grid, 7, 3, text, sizeof text), -1);
    spreadClearData(grid);
    EXPECT_EQ(spreadGetText(grid, 2, 3, nullptr, 0), 0) << "data cells emptied";
    EXPECT_EQ(spreadGetText(grid, 2, SPREAD_HEADER, nullptr, 0), 4) << "column names stay";
    spreadSetText(grid, 1, 30, "last");
    // Shrinking erases the text of row 30 at once; growing again must not bring it back.
    spreadSetRowCount(grid, 10);
    spreadSetRowCount(grid, 30);
    EXPECT_EQ(spreadGetText(grid, 1, 30, nullptr, 0), 0) << "cells of removed rows go with them";
    // The host is a live window of another class, so gridOf returns null for it and the count
    // reads 0.
    EXPECT_EQ(spreadGetColumnCount(reinterpret_cast<HWND>(host)), 0) << "no grid, no answer";
}

TEST_F(Grids, LockedCellsTakeNoTyping) {
    spreadSetLock(grid, SPREAD_ALL, SPREAD_ALL, TRUE);
    // With everything locked, this one cell is kept as an exception, so it must come after the
    // call for all cells.
    spreadSetLock(grid, 2, 2, FALSE);
    EXPECT_TRUE(spreadIsLocked(grid, 1, 1));
    EXPECT_FALSE(spreadIsLocked(grid, 2, 2));
    struct Case {
        int column, row;
        const char* expected;
    } cases[] = {{1, 1, ""}, {2, 2, "a"}};
    // Both cells get the same keys: "a", "b", Backspace. The locked cell ignores all three and
    // stays empty; the unlocked one goes from "ab" to "a".
    for (const Case& c : cases) {
        spreadSetActiveCell(grid, c.column, c.row);
        for (char ch : std::string("ab")) SendMessage(grid, WM_CHAR, ch, 0);
        SendMessage(grid, WM_CHAR, '\b', 0);
        char text[8];
        spreadGetText(grid, c.column, c.row, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.column << "," << c.row;
    }
    // Setting all cells also discards the exception made for (2, 2), and (1, 1) follows the new
    // default.
    spreadSetLock(grid, SPREAD_ALL, SPREAD_ALL, FALSE);
    EXPECT_FALSE(spreadIsLocked(grid, 1, 1));
}

TEST_F(Grids, SettingsAreKeptUnderTheCallersNumbers) {
    spreadSetBool(grid, 0, TRUE);
    // An option stored as FALSE and one that was not set (15 below) read the same.
    spreadSetBool(grid, 11, FALSE);
    spreadSetMode(grid, 5);
    spreadSetOption(grid, 3912, 10);
    EXPECT_TRUE(spreadGetBool(grid, 0));
    EXPECT_FALSE(spreadGetBool(grid, 11));
    EXPECT_FALSE(spreadGetBool(grid, 15)) << "never set";
    EXPECT_EQ(spreadGetMode(grid), 5);
    EXPECT_EQ(spreadGetOption(grid, 3912), 10);
    EXPECT_EQ(spreadGetOption(grid, 3916), 0);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(spreadSetFont(grid, SPREAD_ALL, SPREAD_ALL, font));
    EXPECT_TRUE(spreadSetFont(grid, SPREAD_ALL, SPREAD_HEADER, font));
    EXPECT_TRUE(spreadSetFont(grid, SPREAD_HEADER, SPREAD_ALL, font));
    EXPECT_FALSE(spreadSetFont(grid, 2, 3, font)) << "no fonts per cell";
}

// Where points fall, after the grid was scrolled to column 2, row 11 and
// column 2 widened to 100.
TEST_F(Grids, HitTest) {
    // Scrolled to column 2, the columns cover x = 40 to 139, 140 to 219, 220 to 299 and 300 to
    // 379; 380 is the first point beyond the last. Rows start at y = 20, so y = 229 gives 11 + 209
    // / 20 = 21, a row that is partly visible.
    spreadSetColumnWidth(grid, 2, 100);
    ASSERT_TRUE(spreadSetTopLeft(grid, 2, 11));
    struct Case {
        int x, y;
        BOOL hit;
        int column, row;
    } cases[] = {
        {0, 0, TRUE, 0, 0},     {39, 19, TRUE, 0, 0},   {40, 19, TRUE, 2, 0},    {40, 20, TRUE, 2, 11},
        {139, 39, TRUE, 2, 11}, {140, 40, TRUE, 3, 12}, {220, 219, TRUE, 4, 20}, {379, 229, TRUE, 5, 21},
        {10, 60, TRUE, 0, 13},  {-1, 30, FALSE, 0, 0},  {380, 30, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        // The misses expect (0, 0) because a failed call leaves these variables untouched.
        int column = 0, row = 0;
        EXPECT_EQ(spreadCellFromPoint(grid, c.x, c.y, &column, &row), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    // y = 120 gives row 11 + 100 / 20 = 16, which existed until the row count was cut to 15.
    spreadSetRowCount(grid, 15);
    int column = 0, row = 0;
    EXPECT_FALSE(spreadCellFromPoint(grid, 100, 120, &column, &row)) << "row 16 of 15";
}

TEST_F(Grids, BottomRightVisibleCell) {
    struct Case {
        int rows, columns, topRow, leftColumn, headerHeight;
        int column, row;
    } cases[] = {
        {30, 5, 1, 1, 20, 4, 10},   // 210 pixels of rows: 10 whole, 4 whole columns in 360
        {30, 5, 21, 2, 20, 5, 30},  // from column 2 the last column shows whole
        {30, 5, 25, 1, 20, 4, 30},  // the last row ends the page
        {30, 5, 1, 1, 22, 4, 10},   // a header 2 pixels higher: still 10 rows (208)
        {30, 5, 1, 1, 31, 4, 9},    // 199 pixels: 9 rows
        {3, 2, 1, 1, 20, 2, 3},     // fewer rows and columns than fit
    };
    for (const Case& c : cases) {
        // The cases share one grid, so the counts are set before the top-left cell:
        // spreadSetTopLeft refuses a cell outside the grid, and its result is not checked here.
        // With top row 25, ten rows would reach 34, which is cut to the last row, 30.
        spreadSetRowCount(grid, c.rows);
        spreadSetColumnCount(grid, c.columns);
        spreadSetRowHeight(grid, SPREAD_HEADER, c.headerHeight);
        spreadSetTopLeft(grid, c.leftColumn, c.topRow);
        int column = 0, row = 0;
        spreadGetBottomRight(grid, &column, &row);
        EXPECT_EQ(column, c.column) << "top " << c.topRow << " header " << c.headerHeight;
        EXPECT_EQ(row, c.row) << "top " << c.topRow << " header " << c.headerHeight;
    }
    // Reads back the header height of the last case.
    EXPECT_EQ(spreadGetRowHeight(grid, SPREAD_HEADER), 20);
}

// Clicks as sequences, with the keys held: the marks after each, and what
// the parent was told.
TEST_F(Grids, ClicksMarkRowsAndNotify) {
    // Puts row 11 just below the header, which the calculation of y in the loop relies on.
    spreadSetTopLeft(grid, 1, 11);
    struct Click {
        // Each step builds on the marks and the active row left by the one before. Shift on 15
        // spans from active row 12. Control on 13 removes it but makes it active, so Shift with
        // Control on 11 adds 11 to 13 to {12, 14, 15, 20}.
        int row;  // data row clicked, in the first column
        bool shift, control;
        std::vector<int> marks;
    } clicks[] = {
        {12, false, false, {12}},
        {15, true, false, {12, 13, 14, 15}},
        {20, false, true, {12, 13, 14, 15, 20}},
        {13, false, true, {12, 14, 15, 20}},
        {11, true, true, {11, 12, 13, 14, 15, 20}},
        {18, false, false, {18}},
    };
    int previous = 1;  // a grid with cells starts active at 1, 1
    for (const Click& c : clicks) {
        winSetKeyDown(VK_SHIFT, c.shift);
        winSetKeyDown(VK_CONTROL, c.control);
        g_notes.clear();
        // Five pixels into the row: row 15 gives 20 + 4 * 20 + 5 = 105. x = 50 lies in column 1,
        // which covers 40 to 119.
        const int y = 20 + (c.row - 11) * 20 + 5;
        SendMessage(grid, WM_LBUTTONDOWN, 0, at(50, y));
        EXPECT_EQ(marks(), c.marks) << "row " << c.row;
        // Notes are sent with SendMessage, so both have arrived by now, the cell click first. The
        // size is asserted because the lines below index into the list.
        ASSERT_EQ(g_notes.size(), 2u);
        EXPECT_EQ(g_notes[0].code, static_cast<UINT>(SPN_CELLCLICK));
        EXPECT_EQ(g_notes[0].id, 1001u);
        EXPECT_EQ(g_notes[0].record, (std::vector<int32_t>{1, c.row}));
        EXPECT_EQ(g_notes[1].code, static_cast<UINT>(SPN_ROWCLICK));
        EXPECT_EQ(g_notes[1].record, (std::vector<int32_t>{1, c.row, previous, c.row})) << "the row at +12";
        int column = 0, row = 0;
        spreadGetActiveCell(grid, &column, &row);
        EXPECT_EQ(row, c.row);
        // The clicked row is now the active one, so the next row click must report it as
        // previousRow.
        previous = c.row;
    }
    winSetKeyDown(VK_SHIFT, false);
    winSetKeyDown(VK_CONTROL, false);

    // The corner and a column header: only the cell click, with the header
    // value for the corner's both co-ordinates.
    g_notes.clear();
    SendMessage(grid, WM_LBUTTONDOWN, 0, at(5, 5));
    // x = 130 lies in column 2, which covers 120 to 199, and y = 5 is above the first data row.
    SendMessage(grid, WM_LBUTTONDOWN, 0, at(130, 5));
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0].record, (std::vector<int32_t>{SPREAD_HEADER, SPREAD_HEADER}));
    EXPECT_EQ(g_notes[1].record, (std::vector<int32_t>{2, SPREAD_HEADER}));
    EXPECT_EQ(marks(), std::vector<int>{18}) << "header clicks leave the marks";

    // A press on a row header marks the row and keeps the active column.
    spreadSetActiveCell(grid, 3, 18);
    SendMessage(grid, WM_LBUTTONDOWN, 0, at(10, 25));
    int column = 0, row = 0;
    spreadGetActiveCell(grid, &column, &row);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(marks(), std::vector<int>{11});
}

TEST_F(Grids, KeysNotifyFirstThenMoveAndScroll) {
    spreadSetActiveCell(grid, 2, 10);
    struct Case {
        // Ten rows fit. From row 10, Down reaches 11 and moves the top to 2; Page Down goes from
        // 10 to 20 and moves the top by 20 - 11 = 9 to 11; End shows 21 to 30. Up and Page Up at
        // row 1 are held there, and 'A' is reported but moves nothing.
        int key;
        int column, row, topRow;
    } cases[] = {
        {VK_DOWN, 2, 11, 2}, {VK_UP, 2, 10, 2}, {VK_NEXT, 2, 20, 11}, {VK_END, 2, 30, 21}, {VK_RIGHT, 3, 30, 21},
        {VK_HOME, 3, 1, 1},  {VK_UP, 3, 1, 1},  {VK_LEFT, 2, 1, 1},   {VK_PRIOR, 2, 1, 1}, {'A', 2, 1, 1},
    };
    for (const Case& c : cases) {
        g_notes.clear();
        // The low word of this lParam is 4, which is none of the keys in the table, so the record
        // check shows that the note carries the virtual key from wParam.
        SendMessage(grid, WM_KEYDOWN, c.key, 0x41000004);
        ASSERT_EQ(g_notes.size(), 1u);
        EXPECT_EQ(g_notes[0].code, static_cast<UINT>(SPN_KEYDOWN));
        EXPECT_EQ(g_notes[0].record, std::vector<int32_t>{c.key});
        int column = 0, row = 0, left = 0, top = 0;
        spreadGetActiveCell(grid, &column, &row);
        spreadGetTopLeft(grid, &left, &top);
        EXPECT_EQ(column, c.column) << "key " << c.key;
        EXPECT_EQ(row, c.row) << "key " << c.key;
        EXPECT_EQ(top, c.topRow) << "key " << c.key;
    }
}

// A parent that closes the grid while it is told of a click or a key.
TEST_F(Grids, ParentMayDestroyTheGridWhenTold) {
    const UINT messages[] = {WM_LBUTTONDOWN, WM_KEYDOWN};
    for (UINT message : messages) {
        // Each message needs a grid of its own, since the parent destroys it. The id differs from
        // the fixture's 1001 so that GetDlgItem in hostProc finds this one.
        HWND second = CreateWindowEx(0, SPREAD_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, host,
                                     reinterpret_cast<HMENU>(1002), nullptr, nullptr);
        spreadSetRowCount(second, 3);
        spreadSetColumnCount(second, 2);
        g_destroyOnNote = true;
        // The point (50, 30) lies in cell (1, 1), so the click does send a note. The grid must
        // look its state up again after the note; using the old pointer would touch freed memory.
        // For the key, lParam is not used.
        SendMessage(second, message, message == WM_KEYDOWN ? VK_DOWN : 0, at(50, 30));
        EXPECT_FALSE(IsWindow(second));
    }
}

// The sheet around the grid scrolls for the wheel itself.
TEST_F(Grids, WheelGoesToTheParent) {
    // The grid does not handle the wheel itself: DefWindowProc passes the message on to the
    // parent, where hostProc notes it.
    SendMessage(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), at(50, 50));
    ASSERT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].code, static_cast<UINT>(WM_MOUSEWHEEL));
    EXPECT_EQ(static_cast<short>(HIWORD(g_notes[0].id)), -120);
    int left = 0, top = 0;
    spreadGetTopLeft(grid, &left, &top);
    EXPECT_EQ(top, 1) << "the grid itself does not move";
}

TEST_F(Grids, RowMarksAndActiveCellThroughCalls) {
    // Marked in the order 7, 3 to show that the list is sorted by row and not by time.
    EXPECT_TRUE(spreadSetRowMark(grid, 7, TRUE));
    EXPECT_TRUE(spreadSetRowMark(grid, 3, TRUE));
    EXPECT_FALSE(spreadSetRowMark(grid, 31, TRUE));
    EXPECT_EQ(marks(), (std::vector<int>{3, 7})) << "from the top";
    int first = 0;
    // The buffer takes one row, yet both are counted; the caller can tell from this that it was
    // too small.
    EXPECT_EQ(spreadGetMarkedRows(grid, &first, 1), 2) << "the count beyond the buffer";
    EXPECT_EQ(first, 3);
    spreadSetRowMark(grid, 3, FALSE);
    EXPECT_TRUE(spreadIsRowMarked(grid, 7));
    EXPECT_FALSE(spreadIsRowMarked(grid, 3));
    spreadClearRowMarks(grid);
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(spreadSetActiveCell(grid, 0, 3));
    EXPECT_FALSE(spreadSetActiveCell(grid, 6, 3));
    EXPECT_TRUE(spreadSetActiveCell(grid, 5, 30));
    // Active row 30 is pulled back to the new last row, and 13 is no longer accepted as a top row
    // below.
    spreadSetRowCount(grid, 12);
    int column = 0, row = 0;
    spreadGetActiveCell(grid, &column, &row);
    EXPECT_EQ(row, 12) << "the active cell stays in the grid";
    EXPECT_FALSE(spreadSetTopLeft(grid, 1, 13));
}

// The grid as the sheet view sets it up, rendered: grey headers with their
// texts, a marked row in the highlight colour, the active cell framed.
TEST_F(Grids, RenderedGrid) {
    // The grid keeps just the handle and draws with it, so the font has to live until the picture
    // has been rendered.
    HFONT bold = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    spreadSetFont(grid, SPREAD_ALL, SPREAD_HEADER, bold);
    spreadSetFont(grid, SPREAD_HEADER, SPREAD_ALL, bold);
    spreadSetFirstRowNumber(grid, 101);
    // A header column of 50 moves the others: column 1 covers x = 50 to 129, column 2 130 to 209
    // and column 3 210 to 289. The points checked below rest on this.
    spreadSetColumnWidth(grid, SPREAD_HEADER, 50);
    const char* names[] = {"Name", "Date", "Size", "Kind", "Memo"};
    for (int c = 1; c <= 5; ++c) spreadSetText(grid, c, SPREAD_HEADER, names[c - 1]);
    for (int r = 1; r <= 30; ++r) spreadSetText(grid, 1, r, ("Record " + std::to_string(r + 100)).c_str());
    spreadSetRowMark(grid, 3, TRUE);
    spreadSetActiveCell(grid, 2, 5);
    orvtest::drainQueue();
    const auto png = (orvtest::tempDir() / "grid.png").string();
    ASSERT_TRUE(winRenderWindowToImage(host, png.c_str()));
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // QRgb and COLORREF store red and blue in opposite places, so the channels are taken apart and
    // put together again before comparing.
    auto colour = [&](int x, int y) {
        const QRgb p = picture.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    // The points avoid the texts. With rows of 20 below a header of 20, y = 65 is in row 3 and y =
    // 45 in row 2, and the active cell (2, 5) starts at (130, 100).
    EXPECT_EQ(colour(45, 12), GetSysColor(COLOR_BTNFACE)) << "the header column";
    EXPECT_EQ(colour(125, 3), GetSysColor(COLOR_BTNFACE)) << "the header row";
    EXPECT_EQ(colour(200, 65), GetSysColor(COLOR_HIGHLIGHT)) << "row 3 marked";
    EXPECT_EQ(colour(200, 45), RGB(255, 255, 255)) << "row 2 not";
    EXPECT_EQ(colour(130, 100), RGB(0, 0, 0)) << "the active cell's frame, left";
    EXPECT_EQ(colour(131, 101), RGB(0, 0, 0)) << "two pixels thick";
    EXPECT_EQ(colour(170, 110), RGB(255, 255, 255)) << "inside the frame";
    EXPECT_EQ(colour(129, 110), RGB(192, 192, 192)) << "the grid line before column 2";
    // Text in the first data cell and in the header texts: dark pixels.
    auto darkIn = [&](int l, int t, int r, int b) {
        // Any one pixel with a grey value below 80 counts as text, so the check does not depend on
        // the exact shape of the letters.
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (qGray(picture.pixel(x, y)) < 80) return true;
        return false;
    };
    // The rectangles stay 2 pixels inside their cells to keep the grid lines out; at grey 192
    // those would not count as dark anyway.
    EXPECT_TRUE(darkIn(52, 22, 128, 38)) << "Record 101";
    EXPECT_TRUE(darkIn(52, 2, 128, 18)) << "Name";
    EXPECT_TRUE(darkIn(2, 22, 48, 38)) << "row number 101";
    // Cell (3, 1) has no text, which shows that darkIn does not find dark pixels everywhere.
    EXPECT_FALSE(darkIn(212, 22, 288, 38)) << "empty cell";
    DeleteObject(bold);
}
