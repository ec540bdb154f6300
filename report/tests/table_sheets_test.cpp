// Where tables take their cells from: the open spreadsheet the user
// chooses (the sheet selection dialog driven by messages), spreadsheet
// files written by Python's csv module and loaded hidden for the fill, and
// the table exports naming a closed file.
#include "exports_tables.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "edited_document.h"
#include "report_shell.h"
#include "shell_command.h"
#include "sheet_frame.h"
#include "sheet_select_dialog.h"
#include "table_component.h"
#include "text_component.h"

#include <win/modal_answers.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace reptest;

namespace {

using CellTexts = std::map<std::pair<int, int>, std::string>;  // (table row, sheet column)

// Each test starts with one shown frame, one edited report and one empty table in it. The table is
// named "Results", and the export tests pass that name to say which table to fill, so the two must
// stay the same.
class TableSheets : public ::testing::Test {
protected:
    // A failed window check returns from here at once, with the table pointer still null;
    // GoogleTest then skips the test body but still runs TearDown, where resetting an empty
    // pointer does no harm.
    void SetUp() override {
        frame = std::make_unique<SheetFrame>();
        ASSERT_TRUE(IsWindow(frame->frame->m_hWnd));
        edited = std::make_unique<EditedDocument>();
        table = new CZylReportTableComponent;
        // The call names the base class, so an insert that a derived model overrides does not run
        // here. The fixture keeps just a plain pointer to the table and never deletes it.
        edited->doc.GetModel().CODModel::InsertComponent(static_cast<CODComponent*>(table));
        table->Create(CRect(100, 100, 500, 300));
        table->SetName("Results");
    }
    // The reverse of SetUp: the document goes while the frame window still exists.
    void TearDown() override {
        edited.reset();
        frame.reset();
    }

    // A shown sheet with one cell "<title> cell" under header "H".
    static HWND sheet(const char* title) {
        HWND s = shCreateWindow(title, 0, 2);
        EXPECT_NE(s, nullptr);
        shSetHeader(s, 0, "H");
        shSetStr(s, 0, 0, (std::string(title) + " cell").c_str());
        return s;
    }

    // Reads the filled table back through its child components. A child that is no text component,
    // or that lacks a row or column property, is skipped. A cell with empty text still gets an
    // entry, so comparing whole maps tells an empty cell from an absent one.
    CellTexts cells() const {
        CellTexts texts;
        for (int i = 0; i < table->GetChildCount(); ++i) {
            auto* cell = dynamic_cast<CZylReportTextComponent*>(table->GetChild(i));
            int row = -1, column = -1;
            if (!cell || !cell->GetValue(REP_PROP_CELL_ROW, row) || !cell->GetValue(REP_PROP_CELL_COLUMN, column))
                continue;
            texts[{row, column}] = static_cast<LPCSTR>(cell->GetText());
        }
        return texts;
    }
    // Finds the title just when the filled range starts at sheet column 0. With a range starting
    // at the second column the title is keyed {0, 1}, and this returns an empty string, the same
    // as for an empty table.
    std::string title() const {
        const CellTexts texts = cells();
        auto it = texts.find({0, 0});
        return it == texts.end() ? std::string() : it->second;
    }

    // A table file that Python's csv module writes.
    static std::string pythonTable(const char* name) {
        const auto path = (orvtest::tempDir() / name).string();
        // The rows cover what the csv module writes specially: quotes are doubled inside a quoted
        // field, a field holding the delimiter is quoted, the float 1e3 becomes 1000.0, and the
        // last row has two fields under three headers. The doubled backslashes leave \t for Python
        // to interpret, and newline='' lets csv write its own line ends.
        const std::string script =
            "import csv, sys\n"
            "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
            "    w = csv.writer(f, delimiter='\\t')\n"
            "    w.writerows([['Sample', 'Area µm²', 'Count'],\n"
            "                 ['Grain \"A\"', 12.75, 3],\n"
            "                 ['Grain B', '', 1e3],\n"
            "                 ['Grain\\tC', -0.5]])\n";
        // The path travels as an argument, not inside the script text, so its backslashes need no
        // escaping for Python.
        const auto result = orvtest::runTool(orvtest::kPython, {"-c", script, path});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return path;
    }

    std::unique_ptr<SheetFrame> frame;
    std::unique_ptr<EditedDocument> edited;
    CZylReportTableComponent* table = nullptr;
};

// With askState true the command reports its state; with false it is carried out.
LRESULT chooseSheetCommand(bool askState) { return runShellCommand(&repCmdChooseTableSheet, 1623, askState); }

// The sheet selection dialog as a person would answer it: the titles it
// listed, then a choice by title (none: no selection) and a button.
struct SheetChoice {
    // pick and button are set by the test; listed and shown are filled by the handler. Both add up
    // over calls, so each run needs a fresh object.
    std::string pick;
    int button = IDOK;
    std::vector<std::string> listed;
    int shown = 0;
};

// Called for a modal dialog with the SheetChoice given to winSetModalDialogHandler; the value
// returned is the button that ends the dialog.
int answerSheetDialog(HWND dialog, void* context) {
    auto* choice = static_cast<SheetChoice*>(context);
    ++choice->shown;
    const int count = int(SendDlgItemMessage(dialog, kSheetSelectList, LB_GETCOUNT, 0, 0));
    // Stays -1 when no title matches, and LB_SETCURSEL with -1 clears the selection, so a row the
    // dialog had selected by itself cannot count as the choice.
    int index = -1;
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessage(dialog, kSheetSelectList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        choice->listed.emplace_back(text);
        // Compares whole titles, so "Sheet1" does not pick the row "Sheet10".
        if (choice->pick == text) index = i;
    }
    SendDlgItemMessage(dialog, kSheetSelectList, LB_SETCURSEL, WPARAM(index), 0);
    return choice->button;
}

TEST_F(TableSheets, ChooseSheetAsksOnlyWhenItMust) {
    struct Case {
        const char* name;
        std::vector<const char*> open;
        // Makes a difference when exactly one sheet is open: without it that sheet is taken
        // unasked. With none open no dialog comes even if it is set, and with several one comes
        // even if it is clear.
        BOOL alwaysAsk;
        const char* pick;
        int button;
        int dialogs;
        std::string title;  // of the filled table; empty: left empty
    };
    // Sheet1 and Sheet10 are opened in both orders, so neither matching by prefix nor taking the
    // first window would pass. The Cancel case does select Sheet1 in the list, which shows that a
    // selection without OK fills nothing.
    const Case cases[] = {
        {"none open", {}, TRUE, "", IDOK, 0, ""},
        {"one open, flag clear", {"Only"}, FALSE, "", IDCANCEL, 0, "Only"},
        {"one open, flag set", {"Only"}, TRUE, "Only", IDOK, 1, "Only"},
        {"several: Sheet1", {"Sheet10", "Sheet1"}, FALSE, "Sheet1", IDOK, 1, "Sheet1"},
        {"several: Sheet10", {"Sheet1", "Sheet10"}, FALSE, "Sheet10", IDOK, 1, "Sheet10"},
        {"OK without a choice", {"Sheet1", "Sheet10"}, FALSE, "", IDOK, 1, ""},
        {"Cancel", {"Sheet1", "Sheet10"}, FALSE, "Sheet1", IDCANCEL, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HWND> windows;
        for (const char* name : c.open) windows.push_back(sheet(name));
        // The cases share one table; without this the filling of one case would still be there in
        // a later case that expects an empty table.
        table->ClearContents();
        SheetChoice choice{c.pick, c.button, {}, 0};
        winSetModalDialogHandler(&answerSheetDialog, &choice);
        table->ChooseSheet(c.alwaysAsk);
        // The handler holds the address of the local choice, so it is taken away before that goes
        // out of scope.
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(choice.shown, c.dialogs);
        if (c.dialogs) {
            std::vector<std::string> expected(c.open.begin(), c.open.end());
            std::vector<std::string> listed = choice.listed;
            // Both lists are sorted because the order in which the dialog lists the sheets is not
            // fixed here.
            std::sort(expected.begin(), expected.end());
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, expected);
        }
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(table->IsEmpty(), c.title.empty() ? 1 : 0);
        if (!c.title.empty()) {
            // Row 0 is the title, row 1 the header "H" and row 2 the first data row, so for "Only"
            // this cell reads "Only cell".
            EXPECT_EQ(cells()[std::make_pair(2, 0)], c.title + " cell");
        }
        // Sheets left open would be listed, and counted as a choice, in the next case.
        for (HWND w : windows) shDestroyWindow(w);
        orvtest::drainQueue();
    }
}

TEST_F(TableSheets, LoadSheetFileFillsFromAPythonTableAndLeavesNoWindowBehind) {
    const std::string file = pythonTable("grains.zfs");
    HWND open = sheet("Open before");
    // Counted with the user's sheet already open, so an equal count later means that the load
    // added no window and closed none.
    const int windows = docGetCount(DOCTYPE_SHEET, FALSE);
    table->LoadSheetFile(file.c_str());
    // The window loaded for the fill is gone; the open one stays.
    EXPECT_EQ(docGetCount(DOCTYPE_SHEET, FALSE), windows);
    EXPECT_TRUE(IsWindow(open));
    // The title is the file name without its folder. Data rows start at 2, and the numbers keep
    // the text that Python wrote. The field missing from the last row gives a cell with empty text
    // at {4, 2}.
    const CellTexts expected = {
        {{0, 0}, "grains.zfs"},   {{1, 0}, "Sample"}, {{1, 1}, "Area µm²"}, {{1, 2}, "Count"},
        {{2, 0}, "Grain \"A\""},  {{2, 1}, "12.75"},  {{2, 2}, "3"},        {{3, 0}, "Grain B"},
        {{3, 1}, ""},             {{3, 2}, "1000.0"},   {{4, 0}, "Grain\tC"}, {{4, 1}, "-0.5"},
        {{4, 2}, ""},
    };
    EXPECT_EQ(cells(), expected);

    // A range of the file: its second data row and column only.
    table->m_firstRow = 2;
    // The range counts from 1, while the keys of cells() count sheet columns from 0: first column
    // 2 gives key column 1, "Area µm²". The key row is the place in the table, so the file's
    // second data row, "Grain B", comes at row 2 here and not 3; its empty area leaves an empty
    // text.
    table->m_firstColumn = 2;
    table->m_rowCount = 1;
    table->m_columnCount = 1;
    table->LoadSheetFile(file.c_str());
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(cells(), (CellTexts{{{0, 1}, "grains.zfs"}, {{1, 1}, "Area µm²"}, {{2, 1}, ""}}));
    EXPECT_EQ(docGetCount(DOCTYPE_SHEET, FALSE), windows);
}

TEST_F(TableSheets, LoadSheetFileOfOtherKindsOrMissingOrDamaged) {
    HWND open = sheet("Filled");
    // The table starts filled, so a load that leaves it alone can be told from one that empties
    // it. The text file has to be the first case, since the missing file empties the table.
    table->SetSheet(open);
    ASSERT_EQ(table->IsEmpty(), 0);
    const auto text = orvtest::tempDir() / "notes.txt";
    orvtest::writeFile(text, "Sample\tArea\n");
    const auto damaged = orvtest::tempDir() / "damaged.zfs";
    // The quote opened in the second line is never closed.
    orvtest::writeFile(damaged, "Sample\n\"open\n");
    struct Case {
        std::string path;
        int empty;
    };
    const Case cases[] = {
        {text.string(), 0},  // another type: nothing happens
        {(orvtest::tempDir() / "missing.zfs").string(), 1},
        {damaged.string(), 1},
    };
    const int windows = docGetCount(DOCTYPE_SHEET, FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        table->LoadSheetFile(c.path.c_str());
        EXPECT_EQ(table->IsEmpty(), c.empty);
        EXPECT_EQ(docGetCount(DOCTYPE_SHEET, FALSE), windows);
    }
}

TEST_F(TableSheets, ExportsFillFromAClosedFileAndCloseOnlyWhatTheyOpened) {
    const std::string file = pythonTable("closed.zfs");
    HWND open = sheet("Sheet1");
    const int windows = docGetCount(DOCTYPE_SHEET, FALSE);
    // The second argument may be a file path, as here, or the title of an open sheet, as further
    // down.
    ASSERT_TRUE(repInsertTableFromSheet("Results", file.c_str()));
    EXPECT_EQ(title(), "closed.zfs");
    EXPECT_EQ(cells()[std::make_pair(2, 1)], "12.75");
    // The area counts from 0, unlike the table's own range members: the result holds sheet columns
    // 0 and 1 of data row 1, which is "Grain B" with its empty area.
    ASSERT_TRUE(repInsertTableFromSheetArea("Results", file.c_str(), 0, 1, 1, 1));
    EXPECT_EQ(cells(), (CellTexts{{{0, 0}, "closed.zfs"}, {{1, 0}, "Sample"}, {{1, 1}, "Area µm²"},
                                  {{2, 0}, "Grain B"}, {{2, 1}, ""}}));
    EXPECT_EQ(docGetCount(DOCTYPE_SHEET, FALSE), windows);
    EXPECT_TRUE(IsWindow(open));
    // An open window named by its whole title; a longer title is another.
    ASSERT_TRUE(repInsertTableFromSheet("Results", "Sheet1"));
    EXPECT_EQ(title(), "Sheet1");
    // "Sheet" is just the beginning of the open window's title, so it names nothing and the export
    // answers false.
    EXPECT_FALSE(repInsertTableFromSheet("Results", "Sheet"));
    EXPECT_FALSE(repInsertTableFromSheet("Results", (orvtest::tempDir() / "missing.zfs").c_str()));
    EXPECT_EQ(docGetCount(DOCTYPE_SHEET, FALSE), windows);
}

TEST_F(TableSheets, ChooseTableSheetCommandServesOneSelectedTable) {
    auto* text = new CZylReportTextComponent;
    text->InitDefaults();
    edited->doc.GetModel().CODModel::InsertComponent(static_cast<CODComponent*>(text));
    CODComponentSet& selection = edited->controller.GetSelection();
    struct Case {
        const char* name;
        std::vector<CODComponent*> selected;
        bool sheetOpen;
        bool report;
        LRESULT state;
    };
    // Each disabled case breaks one condition and keeps the others, so the last case, which meets
    // them all, shows what the command needs: a current report, an open sheet and the table as the
    // single selected component.
    const Case cases[] = {
        {"nothing selected", {}, true, true, HOSASTATE_DISABLED},
        {"no spreadsheet open", {table}, false, true, HOSASTATE_DISABLED},
        {"a text selected", {text}, true, true, HOSASTATE_DISABLED},
        {"two selected", {table, text}, true, true, HOSASTATE_DISABLED},
        {"no report", {table}, true, false, HOSASTATE_DISABLED},
        {"the table selected", {table}, true, true, HOSASTATE_ENABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.RemoveAll();
        for (CODComponent* component : c.selected) selection.Add(component);
        HWND open = c.sheetOpen ? sheet("Counts") : nullptr;
        if (!c.report) repGetModule().SetCurrentDoc(nullptr);
        EXPECT_EQ(chooseSheetCommand(true), c.state);
        // Restored for every case, since the later cases and the carried out command need a
        // current report.
        repGetModule().SetCurrentDoc(&edited->doc);
        // Closed in each round, or the case without a spreadsheet would find one left over.
        if (open) shDestroyWindow(open);
    }
    // Carried out, the command always asks, even for the only sheet.
    HWND open = sheet("Counts");
    selection.RemoveAll();
    selection.Add(table);
    SheetChoice choice{"Counts", IDOK, {}, 0};
    winSetModalDialogHandler(&answerSheetDialog, &choice);
    EXPECT_EQ(chooseSheetCommand(false), 1);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(choice.shown, 1);
    EXPECT_EQ(title(), "Counts");
    selection.RemoveAll();
    shDestroyWindow(open);
}

}  // namespace
