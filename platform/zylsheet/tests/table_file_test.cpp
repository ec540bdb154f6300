// Table files: what Python's csv module writes reads back cell for cell,
// damaged and oversized files are refused, and a file opens in a table
// window, hidden when asked, also through the document manager.
#include <gtest/gtest.h>

#include <afx/docmanager.h>
#include <afx/document.h>
#include <afx/mdi.h>
#include <afx/winapp.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>
#include <zylutil/messages.h>

#include "main_frame_fixture.h"
#include "table_file.h"
#include "zylsheet/zylsheet.h"

namespace {

using zylsheet::TableFileCell;

// Python writes the rows below with its csv module into `name`, with the
// line end and encoding given.
std::filesystem::path writeWithPython(const std::string& name, const std::string& lineEnd = "\\r\\n",
                                      const std::string& encoding = "utf-8") {
    // The defaults for lineEnd are backslash escapes, not control characters: the text lands
    // inside a Python string literal, and Python's own parser turns it into the real line end. A
    // raw line break there would cut that literal in two.
    const auto path = orvtest::tempDir() / name;
    // newline='' stops Python's text layer from translating line ends, so the file holds exactly
    // the lineterminator given. The path travels as sys.argv[1] rather than inside the script, so
    // it needs no quoting.
    const std::string script =
        "import csv, sys\n"
        "rows = [['Name', 'Größe µm', 'Note'],\n"
        "        ['cell 1', 12.5, 'says \"hi\"'],\n"
        "        ['two\\tparts', -3, ''],\n"
        "        ['line\\nbreak', 1e-05],\n"
        "        [],\n"
        "        ['', 42, 'x', 'beyond'],\n"
        "        ['nan', 'inf', '0x10'],\n"
        "        ['12', 2.50]]\n"
        "with open(sys.argv[1], 'w', newline='', encoding='" +
        encoding +
        "') as f:\n"
        "    w = csv.writer(f, delimiter='\\t', lineterminator='" +
        lineEnd +
        "')\n"
        "    w.writerows(rows)\n";
    const auto result = orvtest::runTool(orvtest::kPython, {"-c", script, path.string()});
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is only
    // recorded and the path is still returned.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return path;
}

// Rows count from 0 below the header line, so {0, 0} is "cell 1", not "Name".
struct Expected {
    size_t row, column;
    TableFileCell::Kind kind;
    std::string text;
};

// The cells of the Python table that are not blank; numbers with the text
// Python wrote for them.
const std::vector<Expected> kPythonCells = {
    {0, 0, TableFileCell::Text, "cell 1"},     {0, 1, TableFileCell::Number, "12.5"},
    {0, 2, TableFileCell::Text, "says \"hi\""}, {1, 0, TableFileCell::Text, "two\tparts"},
    {1, 1, TableFileCell::Number, "-3"},       {2, 0, TableFileCell::Text, "line\nbreak"},
    {2, 1, TableFileCell::Number, "1e-05"},    {4, 1, TableFileCell::Number, "42"},
    {4, 2, TableFileCell::Text, "x"},          {4, 3, TableFileCell::Text, "beyond"},
    {5, 0, TableFileCell::Text, "nan"},        {5, 1, TableFileCell::Text, "inf"},
    {5, 2, TableFileCell::Text, "0x10"},       {6, 0, TableFileCell::Number, "12"},
    {6, 1, TableFileCell::Number, "2.5"},
};

// The error text comes back through the reference and is empty on success; the caller checks it
// before using the table.
zylsheet::TableFile readPath(const std::filesystem::path& path, std::string& error) {
    zylsheet::TableFile table;
    error = zylsheet::readTableFile(orvtest::readFile(path), table);
    return table;
}

TEST(TableFiles, PythonWrittenFilesReadCellForCell) {
    struct Case {
        const char* name;
        const char* lineEnd;
        const char* encoding;
    };
    // The third case begins with a byte-order mark, so its first header equals "Name" only if the
    // mark is dropped. In the second, the break inside "line\nbreak" is the same character as the
    // line end, and only the quotes tell them apart.
    for (const Case& c : {Case{"crlf.zfs", "\\r\\n", "utf-8"}, Case{"lf.zfs", "\\n", "utf-8"},
                          Case{"bom.zfs", "\\r\\n", "utf-8-sig"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const zylsheet::TableFile table = readPath(writeWithPython(c.name, c.lineEnd, c.encoding), error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(table.headers, (std::vector<std::string>{"Name", "Größe µm", "Note"}));
        // Eight rows are written and the first becomes the headers, which leaves 7. The quoted
        // line break must not start a row, and the empty row must count as one.
        ASSERT_EQ(table.rows.size(), 7u);
        // Ragged rows stay as long as written; the empty row has one blank.
        EXPECT_EQ(table.rows[2].size(), 2u);
        ASSERT_EQ(table.rows[3].size(), 1u);
        EXPECT_EQ(table.rows[3][0].kind, TableFileCell::Blank);
        EXPECT_EQ(table.rows[4].size(), 4u);
        // Counting the filled cells catches surplus ones, which the loop over the expected cells
        // below would never visit.
        size_t filled = 0;
        for (const auto& row : table.rows)
            for (const auto& cell : row) filled += cell.kind != TableFileCell::Blank;
        EXPECT_EQ(filled, kPythonCells.size());
        for (const Expected& e : kPythonCells) {
            SCOPED_TRACE(e.text);
            ASSERT_LT(e.column, table.rows[e.row].size());
            const TableFileCell& cell = table.rows[e.row][e.column];
            EXPECT_EQ(cell.kind, e.kind);
            EXPECT_EQ(cell.text, e.text);
        }
        EXPECT_DOUBLE_EQ(table.rows[0][1].number, 12.5);
        EXPECT_EQ(table.rows[0][1].decimals, 1u);
        EXPECT_DOUBLE_EQ(table.rows[2][1].number, 1e-05);
        // No digits after a point plus the exponent's 5 make five decimals, enough to show
        // 0.00001.
        EXPECT_EQ(table.rows[2][1].decimals, 5u);
        EXPECT_EQ(table.rows[6][0].decimals, 0u);
    }
}

TEST(TableFiles, NumbersAndTexts) {
    struct Case {
        const char* cell;
        TableFileCell::Kind kind;
        double number;
        unsigned decimals;
    };
    // The decimals are the digits after the point less the exponent, held between 0 and 12:
    // "1.5E3" gives 1 - 3, so 0, and "2.5e-20" gives 1 + 20 = 21, so 12. "1e999" is too large for
    // a double and stays text, as does a quoted "3".
    const Case cases[] = {
        {"7", TableFileCell::Number, 7, 0},           {"+7", TableFileCell::Number, 7, 0},
        {"-0.25", TableFileCell::Number, -0.25, 2},   {".5", TableFileCell::Number, 0.5, 1},
        {"5.", TableFileCell::Number, 5, 0},          {"1.5E3", TableFileCell::Number, 1500, 0},
        {"2.5e-20", TableFileCell::Number, 2.5e-20, 12}, {"1e999", TableFileCell::Text, 0, 0},
        {"1e", TableFileCell::Text, 0, 0},            {"-", TableFileCell::Text, 0, 0},
        {".", TableFileCell::Text, 0, 0},             {"1,5", TableFileCell::Text, 0, 0},
        {" 1", TableFileCell::Text, 0, 0},            {"1 ", TableFileCell::Text, 0, 0},
        {"\"3\"", TableFileCell::Text, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        zylsheet::TableFile table;
        ASSERT_EQ(zylsheet::readTableFile(std::string("H\n") + c.cell + "\n", table), "");
        ASSERT_EQ(table.rows.size(), 1u);
        const TableFileCell& cell = table.rows[0][0];
        EXPECT_EQ(cell.kind, c.kind);
        // The number and decimals listed for text cases are only fillers and are not compared.
        if (c.kind != TableFileCell::Number) continue;
        EXPECT_DOUBLE_EQ(cell.number, c.number);
        EXPECT_EQ(cell.decimals, c.decimals);
    }
}

TEST(TableFiles, DamagedAndOversizedFilesAreRefused) {
    // Tabs separate cells, so this many tabs make one column more than the limit.
    const std::string wideLine(zylsheet::kMaxTableColumns, '\t');
    std::string manyRows = "H\n";
    // The <= adds one data row beyond the limit; the header line comes on top.
    for (size_t i = 0; i <= zylsheet::kMaxTableRows; ++i) manyRows += "1\n";
    // A line of 1000 tabs holds 1001 cells. The loop stops once i * 1001 passes the limit, so the
    // data rows alone exceed it: a limit of 2002 would give three rows, 3003 cells.
    std::string manyCells = std::string(1000, '\t') + "\n";
    for (size_t i = 0; i * 1001 <= zylsheet::kMaxTableCells; ++i) manyCells += std::string(1000, '\t') + "\n";
    // The Latin-1 literal is split before "e" because a hex escape would otherwise take that
    // letter as another digit. The NUL case passes its length of 6, since a plain C string would
    // end at the zero.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"unclosed quote", "H\n\"open\n"},
        {"text after a closing quote", "H\n\"a\"b\n"},
        {"quote inside an unquoted cell", "H\na\"b\n"},
        {"Latin-1 byte", "H\nGr\xF6\xDF" "e\n"},
        {"overlong UTF-8", "H\n\xC0\xAF\n"},
        {"UTF-16 surrogate", "H\n\xED\xA0\x80\n"},
        {"cut UTF-8", "H\n\xE2\x82"},
        {"NUL", std::string("H\nA\0B\n", 6)},
        {"too many columns", "H\n" + wideLine + "\n"},
        {"too many rows", manyRows},
        {"too many cells", manyCells},
        {"too long a cell", "H\n" + std::string(zylsheet::kMaxTableCellBytes + 1, 'a') + "\n"},
        {"too long a quoted cell", "H\n\"" + std::string(zylsheet::kMaxTableCellBytes + 1, 'a') + "\"\n"},
        {"too large a file", std::string(zylsheet::kMaxTableFileBytes + 1, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zylsheet::TableFile table;
        // Seeding a header shows that a refused read also empties what the caller's table held
        // before.
        table.headers = {"left over"};
        EXPECT_NE(zylsheet::readTableFile(c.bytes, table), "");
        EXPECT_TRUE(table.headers.empty());
        EXPECT_TRUE(table.rows.empty());
    }
    // At the limits the files still read.
    zylsheet::TableFile table;
    // One tab fewer than the limit gives exactly the permitted number of columns, in a row far
    // wider than its single header.
    EXPECT_EQ(zylsheet::readTableFile("H\n" + std::string(zylsheet::kMaxTableColumns - 1, '\t') + "\n", table), "");
    EXPECT_EQ(table.rows[0].size(), zylsheet::kMaxTableColumns);
}

// Refusals are told in message boxes, which stay off here.
class TableWindows : public MainFrameTest {
protected:
    void SetUp() override {
        // Warnings go off before the base fixture starts and come back only after it has ended, so
        // its own set-up and tear-down run silently too. The value returned here is what TearDown
        // hands back.
        warnings = utlEnableWarnings(FALSE);
        MainFrameTest::SetUp();
    }
    void TearDown() override {
        MainFrameTest::TearDown();
        utlEnableWarnings(warnings);
    }
    static std::string str(HWND sheet, int row, int column) {
        // The buffer starts empty, so a call that writes nothing reads as "".
        char text[64] = "";
        shGetStr(sheet, row, column, text, sizeof text);
        return text;
    }
    BOOL warnings = TRUE;
};

TEST_F(TableWindows, FileOpensInAWindowNamedAfterIt) {
    const auto path = writeWithPython("measured.zfs");
    HWND sheet = shLoadFile(path.c_str(), TRUE, nullptr, 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(::IsWindowVisible(sheet));
    char title[64] = "";
    ::GetWindowText(sheet, title, sizeof title);
    EXPECT_STREQ(title, "measured.zfs");
    char header[64] = "";
    shGetHeader(sheet, 1, header, sizeof header);
    EXPECT_STREQ(header, "Größe µm");
    EXPECT_EQ(shGetRowLabelStart(sheet), 0);
    // Numbers show as written (their decimals), texts as they are.
    EXPECT_EQ(shGetCellType(sheet, 0, 1), UINT(SHCELL_NUMBER));
    EXPECT_EQ(str(sheet, 0, 1), "12.5");
    // The file holds 1e-05; the sheet shows it in fixed notation with the five decimals found on
    // reading.
    EXPECT_EQ(str(sheet, 2, 1), "0.00001");
    EXPECT_EQ(str(sheet, 6, 1), "2.5");
    EXPECT_EQ(str(sheet, 1, 0), "two\tparts");
    EXPECT_EQ(shGetCellType(sheet, 6, 0), UINT(SHCELL_NUMBER));
    EXPECT_EQ(shGetCellType(sheet, 3, 0), UINT(SHCELL_EMPTY));
    // The longest row decides, not the three headers: the row ending in "beyond" has four cells.
    EXPECT_EQ(shGetCols(sheet), 4);
    EXPECT_EQ(shGetRows(sheet), 7);
    // Columns widen to their longest cell.
    EXPECT_EQ(shGetColWidth(sheet, 0), 11);
    // The width is the longest text plus one: says "hi" has 9 characters, giving 10, and
    // "line\nbreak" has 10 with its break, giving 11 for column 0.
    EXPECT_EQ(shGetColWidth(sheet, 2), 10);
    shDestroyWindow(sheet);
}

TEST_F(TableWindows, HiddenWhenAskedAndRefusalsTold) {
    const auto path = writeWithPython("hidden.zfs");
    HWND sheet = shLoadFile(path.c_str(), FALSE, nullptr, 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(::IsWindowVisible(sheet));
    EXPECT_EQ(str(sheet, 0, 0), "cell 1");
    shDestroyWindow(sheet);

    const auto bad = orvtest::tempDir() / "bad.zfs";
    orvtest::writeFile(bad, "H\n\"open\n");
    const auto big = orvtest::tempDir() / "big.zfs";
    { std::ofstream(big) << "H\n"; }
    // Growing the file sets its size one byte past the limit without building that much data in
    // memory. The stream above sits in its own braces so that it is flushed and closed first.
    std::filesystem::resize_file(big, zylsheet::kMaxTableFileBytes + 1);
    // The third path is not written by this test, so it stands for a file that cannot be read.
    for (const auto& refused : {bad, big, orvtest::tempDir() / "missing.zfs"}) {
        SCOPED_TRACE(refused.string());
        char error[128] = "";
        EXPECT_EQ(shLoadFile(refused.c_str(), TRUE, error, sizeof error), nullptr);
        EXPECT_STRNE(error, "");
    }
}

TEST_F(TableWindows, DocumentManagerOpensTablesHiddenWhenTheLoaderAsks) {
    DWORD flags = 0;
    UINT_PTR made = 0;
    // The addresses are kept: later opens read flags and fill made without being given them again,
    // so both variables must outlive those opens.
    ASSERT_TRUE(shAddDocumentType(&flags, &made));
    ASSERT_TRUE(shAddDocumentType(&flags, &made));  // once only
    int templates = 0;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos; app->GetNextDocTemplate(pos)) ++templates;
    EXPECT_EQ(templates, 1);

    const auto path = writeWithPython("managed.zfs");
    // Flag 1 asks for a hidden window and 0 for a visible one. The same file is opened in both
    // passes, which works because the first pass closes its window and document.
    for (const DWORD asked : {DWORD(1), DWORD(0)}) {
        SCOPED_TRACE(asked);
        flags = asked;
        // Cleared in each pass so that a handle left from the one before cannot be taken for the
        // new window.
        made = 0;
        CDocument* document = app->m_pDocManager->OpenDocumentFile(path.c_str());
        ASSERT_NE(document, nullptr);
        HWND sheet = reinterpret_cast<HWND>(made);
        ASSERT_TRUE(::IsWindow(sheet));
        EXPECT_EQ(::IsWindowVisible(sheet) != FALSE, asked == 0);
        // The document reports its path in resolved form, so the expected path is made canonical
        // before the two are compared.
        EXPECT_STREQ(document->GetPathName(), std::filesystem::weakly_canonical(path).c_str());
        EXPECT_EQ(str(sheet, 0, 0), "cell 1");
        // Closed as a person closes it, the window takes its document along.
        ::SendMessage(sheet, WM_CLOSE, 0, 0);
        EXPECT_FALSE(::IsWindow(sheet));
    }
    made = 0;
    const auto bad = orvtest::tempDir() / "bad.zfs";
    orvtest::writeFile(bad, "H\n\"open\n");
    EXPECT_EQ(app->m_pDocManager->OpenDocumentFile(bad.c_str()), nullptr);
    // Still 0, so a refused file hands no window to the loader.
    EXPECT_EQ(made, 0u);
}

}  // namespace
