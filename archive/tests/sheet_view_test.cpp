// The sheet view on an archive of 60 records in a document window: the
// table it fills, rows per page and the scroll bar, clicks with Shift and
// Control, the records printed to PDF, copied to the clipboard and shown as
// a table window, and no partial table after a database error.
#include <spread/spread.h>

#include <afx/mdi.h>
#include <afx/winapp.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "archive_fixture.h"
#include "arc_spread.h"
#include "hosa/hooks.h"
#include "orvtest/orvtest.h"
#include "sheet_view.h"
#include "zylsheet/zylsheet.h"

namespace {

// Each test gets its own application object, main window, archive of 60 records and open sheet.
// Positions in the archive count from 0 and table rows from 1, so as long as the cache starts at
// the first record, row 3 shows position 2, the record named "record 3".
class SheetView : public ArchiveTest {
protected:
    // The order matters: the main window has to exist before a child can be made in it, and the
    // records are added and queried before open(), so the sheet fills from all 60 of them.
    void SetUp() override {
        ArchiveTest::SetUp();
        app = new CWinApp("SheetViewTest");
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOWNORMAL);
        createArchive("lab");
        addRecords(active(), 60);
        ASSERT_TRUE(active().Requery(nullptr, false));
        // The module owns the archive; its window going does not delete it.
        active().m_bAutoDelete = FALSE;
        // Printed tables go into the test's own folder.
        if (const char* old = std::getenv("TMPDIR")) oldTemp = old;
        ::setenv("TMPDIR", orvtest::tempDir().c_str(), 1);
        open();
    }
    // Windows go before the things they use: the child, then the main window, then the messages
    // still queued, and only then the application object and the archive. The frame is null if a
    // test has closed it and opened no other.
    void TearDown() override {
        if (frame) frame->DestroyWindow();
        main->DestroyWindow();
        orvtest::drainQueue();
        delete app;
        ArchiveTest::TearDown();
        // An empty oldTemp stands for a TMPDIR that was unset or empty before the test; both end
        // as unset.
        if (oldTemp.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", oldTemp.c_str(), 1);
    }

    // The height is that of the whole child window in pixels, caption and borders included, so the
    // grid gets less. Both frame and sheet are replaced, and a test may call this again once it
    // has destroyed the first frame.
    void open(int height = 400) {
        CCreateContext context{};
        // The frame builds its view from this context, so no document template has to be
        // registered for the test.
        context.m_pNewViewClass = RUNTIME_CLASS(CArcVwSheet);
        context.m_pCurrentDoc = &active();
        frame = new CMDIChildWnd;
        ASSERT_TRUE(frame->Create(nullptr, "lab.oar", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 600, height), main, &context));
        // This sends the view its initial update and, as no view is active yet, makes it the
        // active one; without it GetActiveView() below would have nothing to return.
        frame->InitialUpdateFrame(&active(), TRUE);
        sheet = dynamic_cast<CArcVwSheet*>(frame->GetActiveView());
        ASSERT_NE(sheet, nullptr);
        orvtest::drainQueue();
    }

    HWND grid() { return sheet->Grid().m_hWnd; }
    // Column and row count from 1, and SPREAD_HEADER as the row reads the column's heading. The
    // buffer starts zeroed, so a read that writes nothing yields an empty string.
    std::string cell(int column, int row) {
        char text[256] = {};
        spreadGetText(grid(), column, row, text, sizeof text);
        return text;
    }
    // The column of the record names.
    int nameColumn() {
        // The view map lists indexes into the field table in the order of the columns. The field
        // with id 10 at index 0 of the map is therefore grid column 1, and 0 is left to mean that
        // the view has no such column.
        const std::vector<int>& fields = active().ViewMap(2);
        for (size_t i = 0; i < fields.size(); ++i)
            if (active().FieldTable()[static_cast<size_t>(fields[i])].id == 10) return static_cast<int>(i) + 1;
        return 0;
    }
    // A click as the user makes it, on a table row's record name.
    void clickRow(int row, bool shift = false, bool control = false) {
        // The row is aimed at relative to the grid's top row, so a scrolled grid works too, but
        // the row must be on the screen because nothing is scrolled to reach it.
        int column = 0, top = 0;
        spreadGetTopLeft(grid(), &column, &top);
        int x = spreadGetColumnWidth(grid(), SPREAD_HEADER) + 4;
        for (int c = column; c < nameColumn(); ++c) x += spreadGetColumnWidth(grid(), c);
        // Aims at the middle of the row: with a header 20 pixels high, rows of 18 and top row 1,
        // row 3 gives 20 + 2 * 18 + 9 = 65.
        const int y = spreadGetRowHeight(grid(), SPREAD_HEADER) + (row - top) * spreadGetRowHeight(grid(), SPREAD_ALL) +
                      spreadGetRowHeight(grid(), SPREAD_ALL) / 2;
        POINT at{x, y};
        ::ClientToScreen(grid(), &at);
        // The key changes are queued around the mouse messages, so the keys are down while the
        // click is handled and up again before the next one.
        if (control) winQueueKeyState(VK_CONTROL, TRUE);
        if (shift) winQueueKeyState(VK_SHIFT, TRUE);
        winQueueMouseInput(main->m_hWnd, at, WM_LBUTTONDOWN);
        winQueueMouseInput(main->m_hWnd, at, WM_LBUTTONUP);
        if (shift) winQueueKeyState(VK_SHIFT, FALSE);
        if (control) winQueueKeyState(VK_CONTROL, FALSE);
        while (winInputQueued()) orvtest::drainQueue();
        // One more pass after the last input, for messages that its handling has posted.
        orvtest::drainQueue();
    }
    std::vector<int> selected() { return active().Selection().Selected(); }
    // The -layout switch keeps the columns side by side as on the page, and "-" sends the text to
    // standard output, where runTool picks it up.
    std::string printedText(const std::filesystem::path& pdf) {
        return orvtest::runTool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
    }
    // Whether a text names record n ("record 1" not as the start of "record 12").
    static bool namesRecord(const std::string& text, int n) {
        const std::string name = "record " + std::to_string(n);
        // A rejected hit does not end the search: in "record 12 record 1" the first hit for 1 is
        // followed by a digit, the second ends the text and counts.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
            if (at + name.size() == text.size() || !std::isdigit(static_cast<unsigned char>(text[at + name.size()])))
                return true;
        return false;
    }
    // The name is built from the table counter, which goes up with each printed table, so a test
    // must take the path before it sends the print command.
    std::filesystem::path nextPdf() {
        return orvtest::tempDir() / ("lab - Table " + std::to_string(arcSheetTableCounter()) + ".pdf");
    }

    std::string oldTemp;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    CMDIChildWnd* frame = nullptr;
    // Belongs to frame and is valid only while that window lives.
    CArcVwSheet* sheet = nullptr;
};

}  // namespace

TEST_F(SheetView, FillsTheTableFromTheCache) {
    const std::vector<int>& fields = active().ViewMap(2);
    ASSERT_FALSE(fields.empty());
    ASSERT_GT(nameColumn(), 0);
    EXPECT_EQ(spreadGetColumnCount(grid()), static_cast<int>(fields.size()));
    // The grid has one row for each cached record, not for each record of the archive; here the
    // cache holds all 60, which is why row 60 can be read below.
    EXPECT_EQ(spreadGetRowCount(grid()), active().CachedRows());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(cell(static_cast<int>(i) + 1, SPREAD_HEADER), active().FieldTable()[static_cast<size_t>(fields[i])].name);
    EXPECT_EQ(cell(nameColumn(), 1), "record 1");
    EXPECT_EQ(cell(nameColumn(), 60), "record 60");
    EXPECT_TRUE(spreadIsLocked(grid(), 1, 1));
    // The row numbers' column fits "10000" in the bold header font.
    HDC dc = ::GetDC(grid());
    LOGFONT bold{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof bold, &bold);
    // Only the copy of the font's description is made bold. The font created from it is deselected
    // before it is deleted, since a font still selected into a device context must not be deleted.
    bold.lfWeight = FW_BOLD;
    HFONT font = ::CreateFontIndirect(&bold);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32(dc, "10000", 5, &extent);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(grid(), dc);
    EXPECT_GE(spreadGetColumnWidth(grid(), SPREAD_HEADER), extent.cx);
}

TEST_F(SheetView, RowsPerPageAndTheScrollBar) {
    CRect client;
    sheet->Grid().GetClientRect(&client);
    // The integer division drops a row that is only partly visible: 350 pixels with a header of 20
    // and rows of 18 give 330 / 18 = 18 rows.
    const int rows = (client.Height() - spreadGetRowHeight(grid(), SPREAD_HEADER)) / spreadGetRowHeight(grid(), SPREAD_ALL);
    EXPECT_EQ(sheet->RowsPerPage(), rows);
    SCROLLINFO info{};
    sheet->ScrollBar().GetScrollInfo(&info);
    EXPECT_EQ(info.nMin, 0);
    // The range ends at the last record's position, not at the last scroll position. With a page
    // of 18 the thumb stops at 59 - 18 + 1 = 42, the same 60 - rows that the last record command
    // reaches below.
    EXPECT_EQ(info.nMax, 59);
    EXPECT_EQ(static_cast<int>(info.nPage), rows);
    EXPECT_EQ(info.nPos, 0);

    sheet->SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(sheet->ScrollBar().m_hWnd));
    EXPECT_EQ(sheet->FirstVisible(), rows);
    int column = 0, top = 0;
    spreadGetTopLeft(grid(), &column, &top);
    // The page now starts at position rows, which is table row rows + 1 because the cache still
    // starts at record 0.
    EXPECT_EQ(top, rows + 1);
    sheet->ScrollBar().GetScrollInfo(&info);
    EXPECT_EQ(info.nPos, rows);
    sheet->SendMessage(WM_COMMAND, 3483);  // last record
    EXPECT_EQ(sheet->FirstVisible(), 60 - rows);
    EXPECT_EQ(selected(), std::vector<int>{59});
    EXPECT_EQ(active().CurrentPosition(), 59);
    // The high word holds one wheel notch away from the user, which moves the page back by a
    // single record.
    sheet->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(sheet->FirstVisible(), 60 - rows - 1);
    sheet->SendMessage(WM_COMMAND, 3482);  // first record
    EXPECT_EQ(sheet->FirstVisible(), 0);
    EXPECT_EQ(selected(), std::vector<int>{0});
}

TEST_F(SheetView, FewerRecordsThanRowsOnTheScreen) {
    // The archive outlives its only window because SetUp turned m_bAutoDelete off, so open() can
    // show the same document again.
    frame->DestroyWindow();
    frame = nullptr;
    open(1600);
    // The window has room for more than 60 rows, but a page never counts more rows than there are
    // records.
    EXPECT_EQ(sheet->RowsPerPage(), 60);
}

TEST_F(SheetView, ClicksSelectRecords) {
    clickRow(3);
    EXPECT_EQ(selected(), std::vector<int>{2});
    EXPECT_EQ(active().CurrentPosition(), 2);
    // Row 6 is position 5, so the range runs from the current position 2 to 5. The current record
    // stays at 2, where a further Shift click would start again.
    clickRow(6, true);  // Shift: the range from the current record
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(active().CurrentPosition(), 2);
    clickRow(9, false, true);  // Control: toggled
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 5, 8}));
    // Row 4 is position 3, inside the range: Control takes out that one record and leaves those on
    // both sides selected.
    clickRow(4, false, true);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4, 5, 8}));
    for (int row : {3, 5, 6, 9}) EXPECT_TRUE(spreadIsRowMarked(grid(), row)) << row;
    EXPECT_FALSE(spreadIsRowMarked(grid(), 4));
    // The corner cell selects all and keeps the current record.
    SPREAD_CELL corner{SPREAD_HEADER, SPREAD_HEADER};
    // Sent straight to the view with the grid's id and the cell, because clickRow() can only hit
    // record names.
    sheet->SendMessage(SPN_CELLCLICK, CArcVwSheet::kGridId, reinterpret_cast<LPARAM>(&corner));
    EXPECT_EQ(selected().size(), 60u);
    EXPECT_EQ(active().CurrentPosition(), 2);
}

TEST_F(SheetView, NextAndPreviousRecordMoveTheCurrentRecordAndThePage) {
    clickRow(3);
    // The steps build on each other, starting at position 2: 3454 and 3486 both go forward, 3453
    // and 3485 both go back, so the current record runs 3, 4, 3, 2 while the page stays put.
    struct Step {
        UINT command;
        int current, first;
    } steps[] = {{3454, 3, 0}, {3486, 4, 0}, {3453, 3, 0}, {3485, 2, 0}};
    for (const Step& step : steps) {
        sheet->SendMessage(WM_COMMAND, step.command);
        EXPECT_EQ(active().CurrentPosition(), step.current) << step.command;
        EXPECT_EQ(selected(), std::vector<int>{step.current}) << step.command;
        EXPECT_EQ(sheet->FirstVisible(), step.first) << step.command;
    }
    // At the page's last row the next record scrolls the page by one.
    const int rows = sheet->RowsPerPage();
    // Row rows shows position rows - 1, the last on the page. The next record lies just below it,
    // so the page moves by exactly one, to start at 1.
    clickRow(rows);
    sheet->SendMessage(WM_COMMAND, 3454);
    EXPECT_EQ(active().CurrentPosition(), rows);
    EXPECT_EQ(sheet->FirstVisible(), 1);
    // At the page's first row the previous record scrolls back.
    sheet->SendMessage(WM_COMMAND, 3453);
    // Going to the last and then the first record puts both the page and the current record at 0,
    // whatever the steps above left.
    sheet->SendMessage(WM_COMMAND, 3483);
    sheet->SendMessage(WM_COMMAND, 3482);
    sheet->SendMessage(WM_COMMAND, 3454);
    // Scrolling leaves the current record alone, so record 1 is now current and also the first on
    // the page; the previous record is above the page and has to bring it back.
    sheet->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(sheet->FirstVisible(), 1);
    sheet->SendMessage(WM_COMMAND, 3453);
    EXPECT_EQ(active().CurrentPosition(), 0);
    EXPECT_EQ(sheet->FirstVisible(), 0);
}

TEST_F(SheetView, RecordAtAPoint) {
    // Starts as true so that the first call is seen to write false.
    bool overBar = true;
    CRect rect;
    const int header = spreadGetRowHeight(grid(), SPREAD_HEADER), height = spreadGetRowHeight(grid(), SPREAD_ALL);
    // Half a row below the top of the fifth row, which is position 4 counted from 0.
    EXPECT_EQ(sheet->RecordAt(CPoint(60, header + 4 * height + height / 2), &overBar), 4);
    EXPECT_FALSE(overBar);
    EXPECT_EQ(sheet->RecordAt(CPoint(60, header / 2), &overBar), -1);
    sheet->ScrollBar().GetWindowRect(&rect);
    // RecordAt() takes points in the view's client coordinates, while GetWindowRect() gives screen
    // coordinates.
    sheet->ScreenToClient(&rect);
    EXPECT_EQ(sheet->RecordAt(rect.CenterPoint(), &overBar), -1);
    EXPECT_TRUE(overBar);
}

TEST_F(SheetView, QuickPrintPrintsTheSelectionInOrder) {
    // Row 9 is clicked without Control and starts a new selection, the other two are added to it.
    // The clicks are out of order on purpose, so the order on paper can only come from the
    // records' positions.
    for (int row : {9, 3, 5}) clickRow(row, false, row != 9);
    ASSERT_EQ(selected(), (std::vector<int>{2, 4, 8}));
    CCmdUI state;
    const std::filesystem::path pdf = nextPdf();
    sheet->SendMessage(WM_COMMAND, 110);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::string text = printedText(pdf);
    EXPECT_NE(text.find("record 3"), std::string::npos) << text;
    const size_t third = text.find("record 3"), fifth = text.find("record 5"), ninth = text.find("record 9");
    EXPECT_LT(third, fifth);
    EXPECT_LT(fifth, ninth);
    EXPECT_FALSE(namesRecord(text, 1)) << "only the selection";
    for (int index : active().ViewMap(2)) {
        const std::string name = active().FieldTable()[static_cast<size_t>(index)].name;
        // Comparing four characters at most still finds a heading that is cut off after them in a
        // narrow column.
        EXPECT_NE(text.find(name.substr(0, 4)), std::string::npos) << name;
    }
    // The next table's title has a number one higher.
    EXPECT_EQ(nextPdf().filename().string(), "lab - Table " + std::to_string(arcSheetTableCounter()) + ".pdf");
    const std::filesystem::path second = nextPdf();
    sheet->SendMessage(WM_COMMAND, 110);
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_NE(second, pdf);
}

TEST_F(SheetView, ThePrintDialogOffersTheSelectionOnlyForSeveralRecords) {
    struct Case {
        std::vector<int> rows;  // clicked, the later ones with Control
        bool offered, chooseSelection;
        // Numbers of records that must and must not appear in the PDF. Records 1 and 60 stand for
        // the whole archive, being its first and last.
        std::vector<int> printed, left;
    } cases[] = {
        {{4}, false, false, {1, 60}, {}},
        {{4, 7}, true, false, {1, 60}, {}},
        {{4, 7}, true, true, {4, 7}, {1, 60}},
    };
    for (const Case& c : cases) {
        // The first click has no Control and so drops the selection of the case before.
        for (size_t i = 0; i < c.rows.size(); ++i) clickRow(c.rows[i], false, i > 0);
        // Queued before the command, because the dialog runs inside SendMessage() and the test
        // gets control back only after it has closed. The case is still alive then, so holding it
        // by reference is fine.
        dialogs.push_back([&c](HWND dialog) {
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog, ORV_IDC_PRINT_SELECTION)) != FALSE, c.offered);
            // All records is the default even when several are selected, so the second case prints
            // everything although the selection was on offer.
            EXPECT_EQ(::IsDlgButtonChecked(dialog, ORV_IDC_PRINT_ALL), UINT(BST_CHECKED));
            if (c.chooseSelection)
                ::CheckRadioButton(dialog, ORV_IDC_PRINT_ALL, ORV_IDC_PRINT_SELECTION, ORV_IDC_PRINT_SELECTION);
            return IDOK;
        });
        const std::filesystem::path pdf = nextPdf();
        sheet->SendMessage(WM_COMMAND, 107);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
        const std::string text = printedText(pdf);
        for (int n : c.printed) EXPECT_TRUE(namesRecord(text, n)) << n << "\n" << text;
        for (int n : c.left) EXPECT_FALSE(namesRecord(text, n)) << n << "\n" << text;
    }
    // Cancelled: nothing printed.
    dialogs.push_back([](HWND) { return IDCANCEL; });
    const std::filesystem::path pdf = nextPdf();
    sheet->SendMessage(WM_COMMAND, 107);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(SheetView, DatabaseErrorPrintsNothing) {
    for (int row : {2, 4}) clickRow(row, false, row == 4);
    const std::filesystem::path pdf = nextPdf();
    dbCloseRecordset(active().Images());  // every read of the records now fails
    // Queued ahead of the call for the same reason as the dialogs: the message box comes up while
    // PrintOrCopy() is still running.
    answers.push_back(IDOK);             // the database error report
    EXPECT_FALSE(sheet->PrintOrCopy(SheetTableKind::DefaultPrinter, true, false));
    // One report for the whole attempt, not one for each record that could not be read.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(main->MDIGetActive(), frame) << "no table window left behind";
    answerWhenEmpty = IDOK;  // the closed recordset is reported again when it is replaced
    ASSERT_TRUE(active().ReopenImages(-1));
}

TEST_F(SheetView, CopiesTheSelectionToTheClipboard) {
    clickRow(2);
    clickRow(3, true);
    for (UINT command : {202u, UINT(ID_EDIT_COPY)}) {
        // Emptied before each command, or the second one could pass on the text the first has
        // left. It must be closed again so that the view can open it.
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::CloseClipboard();
        sheet->SendMessage(WM_COMMAND, command);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        // The handle stays the clipboard's property: its text is copied while the clipboard is
        // open and the handle is not freed. With no text there, the empty string fails the checks
        // below.
        HANDLE data = ::GetClipboardData(CF_TEXT);
        const std::string text = data ? static_cast<const char*>(::GlobalLock(data)) : "";
        if (data) ::GlobalUnlock(data);
        ::CloseClipboard();
        EXPECT_TRUE(namesRecord(text, 2)) << command << ": " << text;
        EXPECT_TRUE(namesRecord(text, 3)) << command << ": " << text;
        EXPECT_FALSE(namesRecord(text, 4)) << command << ": " << text;
    }
}

TEST_F(SheetView, AsSpreadsheetLeavesATableWindowOpen) {
    clickRow(5);
    const std::string title = "lab - Table " + std::to_string(arcSheetTableCounter());
    sheet->SendMessage(WM_COMMAND, 3507);
    CMDIChildWnd* table = main->MDIGetActive();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table, frame);
    CString text;
    table->GetWindowText(text);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), title);
    char value[64] = {};
    // This library counts rows and columns from 0, so the grid's column is reduced by one, and row
    // 0 is already the selected record and not a heading.
    ASSERT_TRUE(shGetStr(table->m_hWnd, 0, nameColumn() - 1, value, sizeof value));
    EXPECT_STREQ(value, "record 5");
    EXPECT_EQ(shGetRows(table->m_hWnd), 1);
    // The test closes this window itself; TearDown() knows only the sheet's own frame.
    shDestroyWindow(table->m_hWnd);
}

TEST_F(SheetView, ASizeChangeIsTakenAtTheNextIdleTick) {
    // The event has to exist before the size changes, as the test plays the idle tick by calling
    // its hooks.
    menuInitHook(14021, nullptr);
    const int before = sheet->RowsPerPage();
    frame->MoveWindow(0, 0, 600, 600);
    // The move only marks the grid as resized. The rows per page are counted anew when the hook
    // runs, which also clears the mark.
    EXPECT_TRUE(sheet->Grid().Resized());
    menuCallFirstHook(14021, 0);
    EXPECT_FALSE(sheet->Grid().Resized());
    EXPECT_GT(sheet->RowsPerPage(), before);
    // The module left the event again: a second tick reaches nobody.
    EXPECT_EQ(menuCallFirstHook(14021, 0), 0);
    menuExitHook(14021);
}
