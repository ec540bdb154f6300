// Measurement result tables: columns per kind, the sheet's layout, rows,
// statistics (against numpy), verdicts and marks, display flags, removing
// rows, tolerance files (against Python's struct) and the sheet exports.
#include <gtest/gtest.h>

#include <kpx/buffers.h>
#include <kpx/types.h>
#include <pixutil/frame.h>
#include <pixutil/result_sheets.h>
#include <zylbase/image_properties.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>
#include <zylutil/file_io.h>
#include <zylutil/file_layer.h>

#include <QImage>

#include <cfloat>
#include <fstream>
#include <random>
#include <sstream>

#include <orvtest/orvtest.h>

#include "result_table.h"
#include "windows_fixture.h"

namespace {

constexpr DWORD kBoth = BMPX_SHOW_JUDGEMENT | BMPX_SHOW_STATISTICS;
// An overlay colour: the high bit marks it as one, and the low part is 9, which is also the sheet
// colour the tests expect in the cells.
constexpr DWORD kRed = 0x80000009;

// Holds one image buffer and one table slot. The slot starts empty; AppendMeasRow and
// EnsureMeasTable take its address and fill it when they need a table, so most tests begin with an
// append. The sheet is reached through the table, which means the slot must be filled before any
// of the cell helpers is used.
class ResultTables : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        buffer = imgAlloc(64, 48, 1);
        ASSERT_NE(buffer, 0xFFFF);
        // Both axes get the same unit, micrometres, because kinds that combine x and y refuse a
        // buffer whose units differ.
        calibrate(buffer, -6, -6);
        // Turns up as the unit of the profile table's Z-Distance column.
        imgSetUnitZString(buffer, "counts");
    }
    void TearDown() override
    {
        // Deleted while the buffer and the windows still exist. Tests that delete the table
        // themselves must set the slot to null, or it would be deleted twice.
        delete table;
        imgFree(buffer);
        WindowsFixture::TearDown();
    }

    // The unit is a metre times ten to the exponent: -6 gives µm and -3 gives mm.
    static void calibrate(WORD image, LONG exponentX, LONG exponentY)
    {
        imgSetUnitX(image, KPX_UNIT_METRE, exponentX, 1);
        imgSetUnitY(image, KPX_UNIT_METRE, exponentY, 1);
    }

    HWND sheet() const { return table->GetSheet(); }

    // Rows and columns are the sheet's own: row 0 holds the units and column 0 the verdicts, so
    // data starts at row 1 and names are in column 1.
    std::string text(int row, int column) const
    {
        char out[256] = "";
        shGetStr(sheet(), row, column, out, sizeof out);
        return out;
    }
    std::string header(int column) const
    {
        char out[256] = "";
        shGetHeader(sheet(), column, out, sizeof out);
        return out;
    }
    double number(int row, int column) const
    {
        // If the cell holds no number, this odd value is returned beside the failed expectation,
        // so a caller expecting 0 can't match by accident.
        double value = -12345;
        EXPECT_TRUE(shGetDbl(sheet(), row, column, &value)) << row << "," << column;
        return value;
    }
    bool marked(int row, int column) const
    {
        return shGetCellAttr(sheet(), row, column, SHATTR_MARK) == SHMARK_MARKED;
    }

    // A distance row: name, distance, midpoint x and y.
    BOOL appendDistance(const char* name, double distance, double x = 1, double y = 2, DWORD flags = kBoth)
    {
        // The first call creates the table and its sheet, later ones reuse them while they still
        // fit. The row member receives the sheet row that was written, and the values follow the
        // name in column order.
        return AppendMeasRow(&table, flags, &row, BMPX_MEASURE_DISTANCE, buffer, kRed, name, distance, x, y);
    }

    // Runs the helper script with the arguments given. A failure shows only in the exit code and
    // the error output, so callers check the exit code before they use the result.
    static orvtest::ToolResult python(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{(orvtest::sourceDir() / "pixutil/tests/tolerance_files.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    // ReadTolerances on the bytes of a file.
    int readBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The string with the bytes stays alive until the handle opened on it is closed.
        const int file = fileOpenReadBuffer(bytes.data(), DWORD(bytes.size()));
        const int read = table->ReadTolerances(file);
        fileDoClose(file);
        return read;
    }

    WORD buffer = 0xFFFF;
    CMeasTableBase* table = nullptr;
    int row = -1;
};

}  // namespace

TEST_F(ResultTables, EveryKindHasItsColumnsUnitsAndExtension)
{
    // The expected columns leave out the leading Name column, which every kind has. That is why
    // the count below is one higher and the index is shifted by one.
    struct Case {
        BMPX_MEASURE_KIND kind;
        const char* className;
        const char* extension;
        std::vector<std::pair<std::string, std::string>> columns;  // title, unit
    } cases[] = {
        {1, "CMeasTablePoint", "gmp", {{"X", "µm"}, {"Y", "µm"}}},
        {2, "CMeasTableMidpoint", "gmm", {{"X", "µm"}, {"Y", "µm"}}},
        {4,
         "CMeasTableCircle",
         "gmc",
         {{"Center X", "µm"},
          {"Center Y", "µm"},
          {"Radius", "µm"},
          {"Diameter", "µm"},
          {"Perimeter", "µm"},
          {"Area", "µm²"}}},
        {16, "CMeasTableIntersection", "gmi", {{"X", "µm"}, {"Y", "µm"}, {"Angle", "Degree"}}},
        {32,
         "CMeasTableRectangle",
         "gmr",
         {{"Center X", "µm"},
          {"Center Y", "µm"},
          {"Length", "µm"},
          {"Width", "µm"},
          {"Area", "µm²"},
          {"Perimeter", "µm"},
          {"Orientation", "Degree"}}},
        {64,
         "CMeasTablePolar",
         "gms",
         {{"Length", "µm"}, {"Difference X", "µm"}, {"Difference Y", "µm"}, {"Angle", "Degree"}}},
        {128, "CMeasTableAngle", "gma", {{"Angle", "Degree"}}},
        {256, "CMeasTableDistance", "gmd", {{"Distance", "µm"}, {"Midpoint X", "µm"}, {"Midpoint Y", "µm"}}},
        {512, "CMeasTablePolygon", "gmo", {{"Length", "µm"}, {"Area", "µm²"}}},
        {1024, "CMeasTableProfile", "gwl", {{"Width", "µm"}, {"Z-Distance", "counts"}}},
        {2048, "CMeasTableProfile", "gwl", {{"Width", "µm"}, {"Z-Distance", "counts"}}},
    };
    for (const Case& c : cases) {
        // The caller owns the new table. No sheet is made here; the columns exist as soon as the
        // table does.
        std::unique_ptr<CMeasTableBase> t(CreateMeasTable(c.kind, buffer));
        ASSERT_NE(t, nullptr) << c.kind;
        EXPECT_STREQ(t->GetRuntimeClass()->m_lpszClassName, c.className);
        // Kind 2048, the flank distance, is folded into the profile table and reports 1024.
        EXPECT_EQ(t->GetKind(), c.kind == 2048 ? 1024u : c.kind);
        EXPECT_STREQ(t->GetExtension(), c.extension);
        ASSERT_EQ(t->GetColumnCount(), int(c.columns.size()) + 1) << c.className;
        EXPECT_EQ(t->GetColumn(0)->type, BMPX_VALUE_TEXT);
        EXPECT_EQ(bmpxLoadString(t->GetColumn(0)->title), std::string("Name"));
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const tagBMPX_SHEETCOLUMN* column = t->GetColumn(int(i) + 1);
            EXPECT_EQ(bmpxLoadString(column->title), c.columns[i].first) << c.className << " " << i;
            EXPECT_EQ(column->unit, c.columns[i].second) << c.className << " " << i;
            EXPECT_EQ(column->type, BMPX_VALUE_DOUBLE);
            EXPECT_EQ(column->flags, 0u);
            EXPECT_EQ(column->lower + column->standard + column->upper, 0.0);
        }
    }
    // Kinds are single bits. 8 is a bit without a table, and 3 would be point and midpoint
    // together.
    EXPECT_EQ(CreateMeasTable(8, buffer), nullptr) << "8 is no kind";
    EXPECT_EQ(CreateMeasTable(3, buffer), nullptr);
}

TEST_F(ResultTables, UnitsThatDifferAreRefusedButForPoints)
{
    calibrate(buffer, -6, -3);
    // Message boxes are answered from this queue, so the answer has to be there before the call
    // that opens the box.
    answers.push_back(IDOK);
    std::unique_ptr<CMeasTableBase> circle(CreateMeasTable(BMPX_MEASURE_CIRCLE, buffer));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The sheet 'Circle Measurement' cannot be created because the X- and Y-unit of the image "
                        "buffer to be measured are different.");
    // A refused kind still yields an object, but one without columns, and it can't make a sheet.
    // Callers have to check for that, not just for null.
    EXPECT_EQ(circle->GetColumnCount(), 0);
    EXPECT_EQ(circle->CreateSheet(kBoth), nullptr);
    // Each column of a point belongs to one axis and can carry that axis's own unit, so nothing
    // has to be refused.
    std::unique_ptr<CMeasTableBase> point(CreateMeasTable(BMPX_MEASURE_POINT, buffer));
    EXPECT_EQ(point->GetColumnCount(), 3);
    EXPECT_EQ(std::string(point->GetColumn(2)->unit), "mm");

    answers.push_back(IDOK);
    EXPECT_FALSE(EnsureMeasTable(&table, kBoth, BMPX_MEASURE_DISTANCE, buffer));
    EXPECT_EQ(table, nullptr) << "the slot is left empty";
}

TEST_F(ResultTables, NewSheetHasHeadersUnitsAndEmptyBlocks)
{
    // Set before the sheet is created, because its place is derived from the client area: a fifth
    // of 500 is 100, so it starts at 400.
    sizeMdiClient(800, 500);
    // Flags of 0 don't keep the blocks off a sheet without data: all twelve rows are expected
    // below. With a data row the same flags leave them out, as DisplayFlagsDecideTheBlocks shows.
    ASSERT_TRUE(EnsureMeasTable(&table, 0, BMPX_MEASURE_CIRCLE, buffer));
    HWND s = sheet();
    EXPECT_EQ(docGetType(s), DOCTYPE_SHEET);
    EXPECT_TRUE(bshtIsSheet(s));
    char title[64];
    ::GetWindowText(s, title, sizeof title);
    EXPECT_STREQ(title, "Circle Measurement");
    // The verdict column comes before the table's own columns, so a sheet column is the table's
    // column plus one: Area is column 6 of the table and 7 of the sheet.
    EXPECT_EQ(header(0), "Judgement");
    EXPECT_EQ(header(1), "Name");
    EXPECT_EQ(header(7), "Area");
    EXPECT_EQ(text(0, 0), " ");
    EXPECT_EQ(text(0, 2), "µm");
    EXPECT_EQ(text(0, 7), "µm²");
    EXPECT_EQ(shGetCellAttr(s, 0, 2, SHATTR_ALIGN), UINT(SHALIGN_RIGHT));
    EXPECT_EQ(shGetCellAttr(s, 0, 2, SHATTR_STYLE), UINT(SHSTYLE_BOLD));
    // Row 1 is the statistics row: separator, counts of 0, then the
    // judgement block with every mode off.
    EXPECT_EQ(table->GetStatisticsRow(), 1);
    const char* labels[] = {" ",        "Count",     "Mean Value",  "Minimum",  "Maximum",    "Range",
                            "Std.-Dev.", "3*Std.-Dev.", "Result", "Upper Limit", "Standard", "Lower Limit"};
    // One separator, seven statistics and four judgement rows make twelve. With the separator in
    // row 1, the statistics fill rows 2 to 8 and the judgement rows 9 to 12. Other tests find
    // their cells by adding to GetStatisticsRow in the same way.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(text(1 + i, 0), labels[i]) << i;
    EXPECT_EQ(shGetCellAttr(s, 2, 0, SHATTR_STYLE), UINT(SHSTYLE_BOLD));
    EXPECT_EQ(number(2, 2), 0.0);
    EXPECT_EQ(shGetCellType(s, 3, 2), UINT(SHCELL_EMPTY)) << "no mean of no values";
    EXPECT_EQ(shGetCellType(s, 2, 1), UINT(SHCELL_EMPTY)) << "no statistics of names";
    EXPECT_EQ(text(9, 2), "Off");
    EXPECT_EQ(text(9, 1), " ");
    // The bottom fifth of the MDI client, full width.
    RECT placed{};
    ::GetWindowRect(s, &placed);
    POINT corner{placed.left, placed.top};
    ::ScreenToClient(static_cast<CMDIFrameWnd*>(mainWindow())->m_hWndMDIClient, &corner);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 400);
    EXPECT_EQ(placed.right - placed.left, 800);
    EXPECT_EQ(placed.bottom - placed.top, 100);
}

TEST_F(ResultTables, AppendedRowsAndStatisticsAgreeWithNumpy)
{
    // A fixed seed, so that a failing run can be repeated with the same values.
    std::mt19937 random(41);
    std::uniform_real_distribution<double> values(0.5, 80.0);
    std::vector<double> distances;
    for (int i = 0; i < 9; ++i) {
        distances.push_back(values(random));
        ASSERT_TRUE(appendDistance(("d" + std::to_string(i)).c_str(), distances.back(), i, 2 * i));
        EXPECT_EQ(row, i + 1);
    }
    // Rows count from 1 and names from 0, so row 3 holds d2.
    EXPECT_EQ(text(3, 1), "d2");
    EXPECT_EQ(number(3, 2), distances[2]);
    EXPECT_EQ(shGetCellAttr(sheet(), 3, 2, SHATTR_COLOR), 9u) << "the overlay colour's sheet colour";
    EXPECT_EQ(shGetCellAttr(sheet(), 3, 1, SHATTR_COLOR), 9u);
    // A value of the largest double leaves its cell empty and out of the
    // statistics.
    ASSERT_TRUE(appendDistance("none", DBL_MAX));
    EXPECT_EQ(shGetCellType(sheet(), 10, 2), UINT(SHCELL_EMPTY));
    // Ten data rows fill rows 1 to 10. The separator follows in row 11, so Count is in row 12.
    ASSERT_EQ(table->GetStatisticsRow(), 11);

    std::vector<std::string> args{"stats"};
    for (double d : distances) {
        std::ostringstream out;
        // Seventeen significant digits bring a double through text unchanged, so numpy works on
        // the very same values.
        out.precision(17);
        out << d;
        args.push_back(out.str());
    }
    const auto reference = python(args);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    std::istringstream in(reference.out);
    // The script prints the seven statistics in the order of the sheet's rows, Count first, so
    // value i belongs to row 12 + i.
    double expected[7];
    for (double& e : expected) in >> e;
    EXPECT_EQ(number(12, 2), expected[0]) << "Count";
    // The allowance grows with the value, and the added 1 keeps it from vanishing for results near
    // 0.
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(number(12 + i, 2), expected[i], 1e-9 * (1 + std::abs(expected[i]))) << i;
    // The row without a distance still has a midpoint, so this column counts 10 values where the
    // distance has 9. Its x values are 0 to 8, which add up to 36, and the default 1, so the mean
    // is 3.7.
    EXPECT_EQ(number(12, 3), 10.0) << "midpoint x counted on its own";
    EXPECT_DOUBLE_EQ(number(13, 3), (36.0 + 1.0) / 10);
}

TEST_F(ResultTables, AbsoluteAndSigmaVerdictsMarkCells)
{
    // Distances 10, 12, 20; midpoint x 0, 1, 2.
    ASSERT_TRUE(appendDistance("a", 10.0, 0));
    ASSERT_TRUE(appendDistance("b", 12.0, 1));
    ASSERT_TRUE(appendDistance("c", 20.0, 2));
    EXPECT_EQ(text(1, 0), " ") << "no column judged: no verdict";
    // Column 1 of the table is the distance, shown in sheet column 2. Changes made through this
    // pointer alter the settings in memory; RewriteJudgement then carries them to marks, verdicts
    // and the judgement block.
    tagBMPX_SHEETCOLUMN* distance = table->GetColumn(1);
    // Returns the mode that was set before.
    EXPECT_EQ(table->SetJudgeMode(1, BMPX_JUDGE_ABSOLUTE), BMPX_JUDGE_OFF);
    // Upper limit 12 - 1e-7 / 2: 12 lies outside by less than 1e-7.
    distance->standard = 11.0;
    // Both limits are distances from the standard, not positions. 11 - 1 = 10 puts the first row
    // exactly on the lower edge, where it still counts as valid.
    distance->lower = 1.0;
    distance->upper = 1.0 - 0.5e-7;
    table->RewriteJudgement(1);
    struct Case {
        int row;
        bool distanceMarked;
        const char* verdict;
    } absolute[] = {{1, false, "Valid"}, {2, false, "Valid"}, {3, true, "Invalid"}};
    for (const Case& c : absolute) {
        EXPECT_EQ(marked(c.row, 2), c.distanceMarked) << c.row;
        EXPECT_EQ(text(c.row, 0), c.verdict) << c.row;
        // The midpoint column's mode is off, so its cells stay unmarked even in a row judged
        // invalid.
        EXPECT_FALSE(marked(c.row, 3));
    }
    EXPECT_EQ(shGetCellAttr(sheet(), 3, 2, SHATTR_COLOR), 9u) << "the colour kept with the mark";
    // Three data rows: statistics from row 4, judgement from row 12.
    EXPECT_EQ(text(12, 2), "Absolute");
    // The block shows the limits as they were entered, relative to the standard, and not the
    // resulting 11.99999995.
    EXPECT_EQ(number(13, 2), 1.0 - 0.5e-7) << "Upper Limit";
    EXPECT_EQ(number(14, 2), 11.0) << "Standard";
    EXPECT_EQ(number(15, 2), 1.0) << "Lower Limit";
    EXPECT_EQ(text(12, 3), "Off");

    // Sigma: mean 14, sd sqrt(28) = 5.29; 0.7 sd below and above: 10.3 to
    // 17.7, so 10 and 20 fail.
    table->SetJudgeMode(1, BMPX_JUDGE_SIGMA);
    // Here the limits are multiples of the standard deviation around the mean. The variance is (16
    // + 4 + 36) / 2 = 28. The standard of 11 left over from above takes no part: around 11 the
    // range would be 7.3 to 14.7, and the first row's 10 would pass.
    distance->lower = distance->upper = 0.7;
    table->RewriteJudgement(-1);
    const Case sigma[] = {{1, true, "Invalid"}, {2, false, "Valid"}, {3, true, "Invalid"}};
    for (const Case& c : sigma) {
        EXPECT_EQ(marked(c.row, 2), c.distanceMarked) << c.row;
        EXPECT_EQ(text(c.row, 0), c.verdict) << c.row;
    }
    EXPECT_EQ(text(12, 2), "Sigma");
    // Switched off again: marks go, verdicts blank.
    table->SetJudgeMode(1, BMPX_JUDGE_OFF);
    table->RewriteJudgement(-1);
    EXPECT_FALSE(marked(1, 2));
    EXPECT_EQ(text(1, 0), " ");

    const auto png = (orvtest::tempDir() / "judged.png").string();
    // Sigma is switched on again so that the picture has marks to show: the cells of 10 and 20.
    table->SetJudgeMode(1, BMPX_JUDGE_SIGMA);
    table->RewriteJudgement(-1);
    ::MoveWindow(sheet(), 0, 0, 700, 300, TRUE);
    ASSERT_TRUE(winRenderWindowToImage(sheet(), png.c_str()));
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    int pink = 0;
    // Counts the pixels that have exactly the background colour of a marked cell; the bound below
    // asks for more than 500 for each of the two.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) pink += picture.pixel(x, y) == qRgb(255, 200, 200) ? 1 : 0;
    EXPECT_GT(pink, 2 * 500) << "two marked cells drawn";
}

TEST_F(ResultTables, EmptyCellTakesNoPartInTheVerdict)
{
    ASSERT_TRUE(appendDistance("a", 10.0));
    ASSERT_TRUE(appendDistance("empty", DBL_MAX));
    table->SetJudgeMode(1, BMPX_JUDGE_ABSOLUTE);
    // Accepts 9 to 11. An empty cell read as 0 would fall outside and make its row invalid.
    table->GetColumn(1)->standard = 10.0;
    table->GetColumn(1)->lower = table->GetColumn(1)->upper = 1.0;
    table->RewriteJudgement(-1);
    EXPECT_EQ(text(2, 0), "Valid") << "no value is not 0";
    EXPECT_FALSE(marked(2, 2));
}

TEST_F(ResultTables, DisplayFlagsDecideTheBlocks)
{
    // Without flags the sheet ends after the units row and the one data row.
    ASSERT_TRUE(appendDistance("a", 10.0, 1, 2, 0));
    EXPECT_EQ(shGetRows(sheet()), 2) << "nothing below the data";
    EXPECT_EQ(text(1, 0), " ");
    // Asks for the judgement alone and gets the statistics as well. The separator is in row 2, so
    // Count is in row 3 and Standard in row 12.
    ASSERT_TRUE(table->Refresh(BMPX_SHOW_JUDGEMENT));
    EXPECT_EQ(text(3, 0), "Count") << "the judgement needs the statistics";
    EXPECT_EQ(text(12, 0), "Standard");
    EXPECT_EQ(text(1, 0), " ") << "every mode off";
    ASSERT_TRUE(table->Refresh(BMPX_SHOW_STATISTICS));
    EXPECT_EQ(text(3, 0), "Count");
    // Units, one data row, the separator and seven statistics make ten.
    EXPECT_EQ(shGetRows(sheet()), 10) << "no judgement block";
    EXPECT_TRUE(table->GetStatistics());
    EXPECT_FALSE(table->GetJudgement());
    // The setter returns the flag it replaces: FALSE on this first call, then the TRUE that this
    // call has stored.
    EXPECT_FALSE(table->SetJudgement(TRUE));
    EXPECT_TRUE(table->SetJudgement(FALSE)) << "the previous flag";
    DWORD index = 0;
    // Rewriting the blocks leaves the selection on the last row of data, not on the last row of
    // the sheet.
    EXPECT_EQ(shGetSelection(sheet(), &index), UINT(SHSEL_ROW));
    EXPECT_EQ(index, 1u) << "the last data row selected";
}

TEST_F(ResultTables, RemovingRows)
{
    EXPECT_TRUE(EnsureMeasTable(&table, kBoth, BMPX_MEASURE_DISTANCE, buffer));
    // The argument is the last row to keep, and a negative one keeps none. With no data there is
    // nothing to remove, and the call reports failure.
    EXPECT_FALSE(table->DeleteRowsAfter(-1)) << "no data row";
    ASSERT_TRUE(appendDistance("a", 1.0));
    ASSERT_TRUE(table->DeleteRowsAfter(-1));
    EXPECT_EQ(table->GetStatisticsRow(), 1);
    EXPECT_EQ(text(2, 0), "Count");
    EXPECT_EQ(number(2, 2), 0.0);
    EXPECT_EQ(text(0, 2), "µm") << "the units row stays";
    // The same sheet is used again after it was emptied, and numbering restarts at row 1.
    for (double d : {1.0, 2.0, 3.0, 4.0}) ASSERT_TRUE(appendDistance("r", d));
    // Rows 1 and 2 stay, so the separator moves up to row 3 and Count to row 4. With the twelve
    // rows of the blocks the sheet then has 15 rows, 0 to 14.
    ASSERT_TRUE(table->DeleteRowsAfter(2));
    EXPECT_EQ(table->GetStatisticsRow(), 3);
    EXPECT_EQ(number(4, 2), 2.0) << "count of the two rows kept";
    EXPECT_EQ(shGetRows(sheet()), 3 + 12);
    ASSERT_TRUE(table->DeleteRowsAfter(-5));
    EXPECT_EQ(table->GetStatisticsRow(), 1) << "a row before the data removes it all";
}

TEST_F(ResultTables, FlankDistancesShareTheProfileTable)
{
    // The flank kind comes first, so the table is created through it, yet has to be the ordinary
    // profile table.
    ASSERT_TRUE(AppendMeasRow(&table, kBoth, &row, BMPX_MEASURE_PROFILE_FLANK, buffer, kRed, "f", 2.5, 30.0));
    CMeasTableBase* first = table;
    HWND firstSheet = sheet();
    EXPECT_EQ(table->GetKind(), BMPX_MEASURE_PROFILE);
    char title[64];
    ::GetWindowText(sheet(), title, sizeof title);
    EXPECT_STREQ(title, "Profile Measurement");
    // The other kind must now be recognised as fitting the existing table; otherwise a second
    // sheet would open and the row would be 1 again.
    ASSERT_TRUE(AppendMeasRow(&table, kBoth, &row, BMPX_MEASURE_PROFILE, buffer, kRed, "s", 3.5, 31.0));
    EXPECT_EQ(table, first);
    EXPECT_EQ(sheet(), firstSheet);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(text(0, 3), "counts");
}

TEST_F(ResultTables, ChangedOrClosedSheetGetsANewTable)
{
    ASSERT_TRUE(appendDistance("a", 1.0));
    CMeasTableBase* first = table;
    HWND firstSheet = sheet();
    EXPECT_TRUE(table->MatchesSheet(firstSheet, BMPX_MEASURE_DISTANCE));
    // A kind of -1 leaves the kind open, so the sheet's layout alone decides.
    EXPECT_TRUE(table->MatchesSheet(firstSheet, BMPX_MEASURE_KIND(-1)));
    EXPECT_FALSE(table->MatchesSheet(firstSheet, BMPX_MEASURE_POLYGON));
    // Writes to the units row directly, as an edit in the sheet would. The units are part of what
    // identifies a sheet as belonging to this table.
    shSetStr(firstSheet, 0, 2, "MM");
    EXPECT_FALSE(table->MatchesSheet(firstSheet, BMPX_MEASURE_DISTANCE)) << "another unit";
    shSetStr(firstSheet, 0, 2, "\xC2\xB5M");
    EXPECT_TRUE(table->MatchesSheet(firstSheet, BMPX_MEASURE_DISTANCE)) << "case does not count";
    ASSERT_TRUE(appendDistance("b", 2.0));
    EXPECT_EQ(table, first);
    ::SendMessage(firstSheet, WM_CLOSE, 0, 0);
    // Lets the messages of the closing finish, so that the window is really gone before the checks
    // below.
    orvtest::drainQueue();
    ASSERT_FALSE(::IsWindow(firstSheet));
    // The old table doesn't make itself a new sheet; replacing the table is the work of
    // AppendMeasRow, which the next append goes through.
    EXPECT_FALSE(first->AppendRow(&row, kRed, "x", 1.0, 1.0, 1.0)) << "the sheet is gone";
    ASSERT_TRUE(appendDistance("c", 3.0));
    // Compares the windows and not the tables. The old pointer isn't used again, since the append
    // may have replaced the table it points to.
    EXPECT_NE(sheet(), firstSheet);
    EXPECT_EQ(row, 1);
}

TEST_F(ResultTables, AttachedSheetGivesBackItsJudgement)
{
    ASSERT_TRUE(appendDistance("a", 1.0));
    // Column 2 gets limits that differ from each other, so that swapping lower and upper on the
    // way through the sheet would show. Its title and unit are kept, as the layout must still
    // match.
    table->SetJudgeMode(2, BMPX_JUDGE_SIGMA);
    *table->GetColumn(2) = {BMPX_JUDGE_SIGMA, table->GetColumn(2)->title, "µm", BMPX_VALUE_DOUBLE, 2.5, 0.0, 1.5};
    table->SetJudgeMode(1, BMPX_JUDGE_ABSOLUTE);
    table->GetColumn(1)->standard = 7;
    // Writes modes and limits into the judgement block. The second table starts with settings of
    // its own and can learn these only from the sheet.
    table->RewriteJudgement(-1);
    HWND s = sheet();
    std::unique_ptr<CMeasTableBase> other(CreateMeasTable(BMPX_MEASURE_DISTANCE, buffer));
    BMPX_MEASURE_KIND kind = 0;
    ASSERT_TRUE(other->AttachSheet(s, &kind));
    EXPECT_EQ(kind, BMPX_MEASURE_DISTANCE);
    EXPECT_EQ(other->GetSheet(), s);
    EXPECT_TRUE(other->IsSigma(2));
    EXPECT_EQ(other->GetColumn(2)->lower, 2.5);
    EXPECT_EQ(other->GetColumn(2)->upper, 1.5);
    EXPECT_TRUE(other->IsAbsolute(1));
    EXPECT_EQ(other->GetColumn(1)->standard, 7.0);
    EXPECT_TRUE(other->IsOff(3));
    // An angle table has a single value column, so the distance sheet can't fit it and is refused.
    std::unique_ptr<CMeasTableBase> angle(CreateMeasTable(BMPX_MEASURE_ANGLE, buffer));
    EXPECT_FALSE(angle->AttachSheet(s, &kind)) << "another layout";
}

TEST_F(ResultTables, JudgementSettingsOfOneColumn)
{
    // No sheet is made: the settings belong to the table's columns and can be changed without a
    // window.
    table = CreateMeasTable(BMPX_MEASURE_CIRCLE, buffer);
    struct Case {
        DWORD mode;
        double lower, upper;
    } cases[] = {{BMPX_JUDGE_SIGMA, 3, 3}, {BMPX_JUDGE_ABSOLUTE, 0, 0}, {BMPX_JUDGE_OFF, 0, 0}};
    for (const Case& c : cases) {
        table->SetJudgeMode(2, c.mode);
        // Set to 9 so that the 0 expected afterwards shows that the defaults replaced it. The
        // limits go back to 3 and 3 for sigma and to 0 for the other modes.
        table->GetColumn(2)->standard = 9;
        EXPECT_TRUE(table->SetDefaultLimits(2));
        EXPECT_EQ(table->GetColumn(2)->lower, c.lower);
        EXPECT_EQ(table->GetColumn(2)->standard, 0.0);
        EXPECT_EQ(table->GetColumn(2)->upper, c.upper);
    }
    table->GetColumn(2)->flags = 0xF0;
    // 6 is binary 110, and its two low bits give 2, the sigma mode. The result is 0 because those
    // bits of 0xF0 were clear, and the upper bits stay set.
    EXPECT_EQ(table->SetJudgeMode(2, 6), 0u);
    EXPECT_EQ(table->GetColumn(2)->flags, 0xF2u) << "only bits 0 and 1 change";
    EXPECT_EQ(table->GetJudgeMode(2), BMPX_JUDGE_SIGMA);
    // The circle table has columns 0 to 6, so 7 is the first index outside. A column that doesn't
    // exist has mode 0, but IsOff still denies it.
    EXPECT_EQ(table->GetJudgeMode(7), 0u);
    EXPECT_EQ(table->GetJudgeMode(-1), 0u);
    EXPECT_FALSE(table->SetDefaultLimits(7));
    EXPECT_EQ(table->GetColumn(7), nullptr);
    EXPECT_FALSE(table->IsOff(7));
}

TEST_F(ResultTables, ToleranceFilesReadByPythonStruct)
{
    table = CreateMeasTable(BMPX_MEASURE_DISTANCE, buffer);
    table->SetJudgeMode(1, BMPX_JUDGE_ABSOLUTE);
    *table->GetColumn(1) = {BMPX_JUDGE_ABSOLUTE, 618, "µm", BMPX_VALUE_DOUBLE, 0.25, 12.5, 0.5};
    ASSERT_TRUE(table->SaveDefaultTolerances());
    // The file's extension is the table's own with its first letter replaced by a dollar sign: gmd
    // becomes $md, and the polygon's gmo becomes $mo.
    const auto path = orvtest::homeDir() / "GeometricMeasure" / "Default.$md";
    ASSERT_TRUE(std::filesystem::exists(path));
    // A head of 12 bytes and one record of 68 bytes for each of the four columns, the name
    // included: 284 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 12u + 4 * 68);
    EXPECT_EQ(std::string(table->GetTolerancePath()), path.string());
    const auto read = python({"read", path.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // The head is the version, the kind and the column count. Each further line is one column:
    // mode, title id, unit, value type, lower limit, standard and upper limit. The dash stands for
    // the name's lack of a unit.
    EXPECT_EQ(read.out, "100 256 4\n"
                        "0 539 - 3 0.0 0.0 0.0\n"
                        "1 618 µm 2 0.25 12.5 0.5\n"
                        "0 621 µm 2 0.0 0.0 0.0\n"
                        "0 622 µm 2 0.0 0.0 0.0\n");
    // A new distance table starts with the default file's settings; a
    // polygon table keeps its own defaults.
    std::unique_ptr<CMeasTableBase> next(CreateMeasTable(BMPX_MEASURE_DISTANCE, buffer));
    // The new table was given no settings here; creating it reads the default file of its kind.
    EXPECT_TRUE(next->IsAbsolute(1));
    EXPECT_EQ(next->GetColumn(1)->standard, 12.5);
    std::unique_ptr<CMeasTableBase> polygon(CreateMeasTable(BMPX_MEASURE_POLYGON, buffer));
    EXPECT_TRUE(polygon->IsOff(1));
    ASSERT_TRUE(polygon->SaveDefaultTolerances());
    EXPECT_TRUE(std::filesystem::exists(orvtest::homeDir() / "GeometricMeasure" / "Default.$mo"));
    EXPECT_EQ(std::filesystem::file_size(path), 12u + 4 * 68) << "the distance defaults stay";
}

TEST_F(ResultTables, ToleranceFilesWrittenByPythonStruct)
{
    table = CreateMeasTable(BMPX_MEASURE_POLYGON, buffer);
    const std::string file = (orvtest::tempDir() / "limits.gmo").string();
    const std::vector<std::string> name{"0", "539", "-", "3", "0", "0", "0"};
    // The unit differs from the table's in case alone, which must not lead to a refusal. It also
    // makes visible later whose unit the table holds.
    const std::vector<std::string> length{"2", "559", "\xC2\xB5M", "2", "2.5", "0", "1.5"};
    const std::vector<std::string> area{"1", "547", "µm²", "2", "4", "100", "8"};
    // Passes the head and then the records, one after the other, to the script that writes the
    // file. It returns nothing because ASSERT_EQ can be used only in functions without a result.
    auto write = [&](std::vector<std::string> head, std::vector<std::vector<std::string>> records) {
        std::vector<std::string> args{"write", file};
        args.insert(args.end(), head.begin(), head.end());
        for (const auto& r : records) args.insert(args.end(), r.begin(), r.end());
        ASSERT_EQ(python(args).exitCode, 0);
    };
    // Each case spoils one thing in a file that would otherwise load. Another version is told
    // apart by -2, everything else gives -1.
    struct Case {
        const char* what;
        std::vector<std::string> head;
        std::vector<std::vector<std::string>> records;
        int expected;
    } refused[] = {
        {"another version", {"101", "512", "3"}, {name, length, area}, -2},
        {"another kind", {"100", "256", "3"}, {name, length, area}, -1},
        {"another column count", {"100", "512", "2"}, {name, length}, -1},
        {"a short file", {"100", "512", "3"}, {name, length}, -1},
        {"another unit", {"100", "512", "3"}, {name, length, {"1", "547", "mm²", "2", "4", "100", "8"}}, -1},
        {"another value type", {"100", "512", "3"}, {name, length, {"1", "547", "µm²", "3", "4", "100", "8"}}, -1},
        {"an unknown mode", {"100", "512", "3"}, {name, length, {"3", "547", "µm²", "2", "4", "100", "8"}}, -1},
    };
    for (const Case& c : refused) {
        write(c.head, c.records);
        EXPECT_EQ(readBytes(file), c.expected) << c.what;
        // The length record, with mode sigma, is in every file, and in the last cases the fault
        // comes after it. Both columns still being off shows that a refused file isn't applied in
        // part.
        EXPECT_TRUE(table->IsOff(1) && table->IsOff(2)) << c.what << ": the table is unchanged";
    }
    write({"100", "512", "3"}, {name, length, area});
    EXPECT_EQ(table->ToleranceFileDialog(file.c_str(), DLGFIO_NAMED | DLGFIO_LOAD), DLGFIO_LOADED);
    EXPECT_TRUE(table->IsSigma(1));
    EXPECT_EQ(table->GetColumn(1)->lower, 2.5);
    EXPECT_STREQ(table->GetColumn(1)->unit, "\xC2\xB5M") << "the file's record replaces the column's";
    EXPECT_TRUE(table->IsAbsolute(2));
    EXPECT_EQ(table->GetColumn(2)->standard, 100.0);
    // Loading a named file also makes it the table's current tolerance file.
    EXPECT_EQ(std::string(table->GetTolerancePath()), file);

    // The same kind measured in another unit refuses the file.
    const WORD other = imgAlloc(8, 8, 1);
    // Both axes agree, so the table itself is created; the file fails on mm against µm.
    calibrate(other, -3, -3);
    std::unique_ptr<CMeasTableBase> millimetres(CreateMeasTable(BMPX_MEASURE_POLYGON, other));
    EXPECT_NE(millimetres->ToleranceFileDialog(file.c_str(), DLGFIO_NAMED | DLGFIO_LOAD), DLGFIO_LOADED);
    EXPECT_TRUE(millimetres->IsOff(1));
    imgFree(other);
}

TEST_F(ResultTables, SheetExports)
{
    struct Colour {
        // An overlay colour has the high bit set and a number up to 15 below it. Most numbers
        // listed here map to themselves, but 7, 8 and 15 all give 8, and 11 gives 3. Values
        // without the high bit, or above 15, give 0.
        DWORD overlay, sheet;
    } colours[] = {{0x80000000, 0},  {0x80000001, 1}, {0x80000006, 6}, {0x80000007, 8},  {0x80000008, 8},
                   {0x8000000A, 10}, {0x8000000B, 3}, {0x8000000E, 14}, {0x8000000F, 8}, {0x80000010, 0},
                   {0x00FF0000, 0},  {0x7FFFFFFF, 0}};
    for (const Colour& c : colours) EXPECT_EQ(bshtMapOvlColor(c.overlay), c.sheet) << std::hex << c.overlay;

    EXPECT_FALSE(bshtIsSheet(nullptr));
    EXPECT_FALSE(bshtIsSheet(mainWindow()->m_hWnd));
    EXPECT_FALSE(bshtMoveSheetWindow(mainWindow()->m_hWnd));
    ASSERT_TRUE(EnsureMeasTable(&table, kBoth, BMPX_MEASURE_POINT, buffer));
    EXPECT_EQ(bshtGetActiveSheet(), sheet());
    // Enough rows that the sheet has to scroll, which the checks of the top cell below depend on.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(AppendMeasRow(&table, kBoth, &row, BMPX_MEASURE_POINT, buffer, kRed, "p", 1.0 * i, 2.0));
    EXPECT_FALSE(bshtSelectSheetRow(sheet(), 65535));
    EXPECT_FALSE(bshtSelectSheetRow(nullptr, 3));
    int top = -1, left = -1;
    // Scrolls so that two rows stay visible above the selected one: 30 - 2 = 28. Row 2 further
    // down therefore brings the top back to 0.
    ASSERT_TRUE(bshtSelectSheetRow(sheet(), 30));
    shGetTopLeftCell(sheet(), &top, &left);
    EXPECT_EQ(top, 28);
    EXPECT_EQ(left, 0);
    DWORD index = 0;
    EXPECT_EQ(shGetSelection(sheet(), &index), UINT(SHSEL_ROW));
    EXPECT_EQ(index, 30u);
    ASSERT_TRUE(bshtSelectSheetRow(sheet(), 2));
    shGetTopLeftCell(sheet(), &top, &left);
    EXPECT_EQ(top, 0);
    // Takes the table's column number, while the selection reports the sheet's, one higher because
    // of the verdict column.
    table->SelectColumn(1);
    EXPECT_EQ(shGetSelection(sheet(), &index), UINT(SHSEL_COLUMN));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(table->SelectLastRow());
    EXPECT_EQ(shGetSelection(sheet(), &index), UINT(SHSEL_ROW));
    // Row 40 is the last measurement; the statistics and judgement rows below it don't count.
    EXPECT_EQ(index, 40u);
}

TEST_F(ResultTables, EmptySheetClosesWithItsTable)
{
    ASSERT_TRUE(EnsureMeasTable(&table, kBoth, BMPX_MEASURE_ANGLE, buffer));
    HWND empty = sheet();
    // Deleting a table also closes its sheet if no row was ever added.
    delete table;
    // Cleared so that the next append creates a new table and doesn't use the deleted one.
    table = nullptr;
    EXPECT_FALSE(::IsWindow(empty));
    ASSERT_TRUE(AppendMeasRow(&table, kBoth, &row, BMPX_MEASURE_ANGLE, buffer, kRed, "a", 45.0));
    HWND kept = sheet();
    delete table;
    // Cleared again, because TearDown deletes whatever the slot holds.
    table = nullptr;
    EXPECT_TRUE(::IsWindow(kept)) << "a sheet with data stays open";
}
