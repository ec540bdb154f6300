// The pages of the report the module serves: the page exports, moving
// between pages and adding them on the document, the rows and files they
// leave (looked at with SQLite's own shell), the selection status values
// and the new-page dialog.
#include "exports_pages.h"
#include "new_page_dialog.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "selection_status.h"

#include <win/modal_answers.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <filesystem>
#include <regex>

using namespace reptest;

namespace {

// The id is also part of the page file names checked below.
constexpr const char* kPagesReportId = "7PG50RPT";

// A new document from the shipped template, served by the module, its
// first page stored.
struct ServedReport : ::testing::Test {
    // Warnings are off for the length of each test and switched on again in TearDown.
    void SetUp() override { utlEnableWarnings(FALSE); }
    void TearDown() override {
        // The document is a member of the fixture and is destroyed after TearDown, so the module
        // must let go of it here. The options belong to the module and outlive the test; they are
        // replaced by fresh ones so that a changed orientation does not reach the next test.
        repGetModule().SetCurrentDoc(nullptr);
        repGetModule().m_options = CZylReportOptions();
        utlEnableWarnings(TRUE);
    }

    // Makes the report in its own folder under the test's temporary directory and answers the
    // database path, which the tests hand to the SQLite shell. Each test gives another folder
    // name, so their files do not meet.
    std::string open(const std::string& folderName) {
        const std::string folder = (orvtest::tempDir() / folderName).string();
        std::filesystem::create_directories(folder);
        CZylReportModel& model = doc.GetModel();
        CZylReportDatabase& database = model.GetDatabase();
        // The file is created first because the database knows its path only afterwards; Open then
        // uses that path.
        database.CreateDocumentFile(kPagesReportId, shippedTemplate().string().c_str(), folder);
        const std::string path = database.GetPath();
        database.Open(path.c_str(), 1);
        model.SetReportType("Document");
        model.SetReportID(kPagesReportId);
        model.OpenReport(TRUE);
        // Stores page 1 before the module serves the document, so tests start with a page that
        // already has its row and can be returned to.
        model.SavePage(nullptr);
        repGetModule().SetCurrentDoc(&doc);
        return path;
    }

    // Marks the current page with a rectangle whose left edge is `tag`.
    void mark(int tag) { doc.GetModel().InsertComponent(new CODRectComponent(CRect(tag, 0, tag + 10, 10))); }

    // The left edges of the current page's rectangles.
    std::string marks() {
        // Each number is followed by a space, so a page with one rectangle at 7 gives "7 " and a
        // page without components gives an empty string. Tests compare the whole text, which also
        // catches rectangles left over from another page.
        std::string text;
        CZylReportModel& model = doc.GetModel();
        for (int i = 0; i < model.GetComponentCount(); ++i)
            text += std::to_string(model.GetComponent(i)->GetBounds().left) + " ";
        return text;
    }

    LONG current() { return doc.GetModel().GetCurrentPage().m_pageNumber; }
    LONG last() { return doc.GetModel().GetCurrentPage().m_highestPage; }

    CZylReportDoc doc;
};

using ReportPages = ServedReport;

}  // namespace

TEST(ReportPagesWithoutReport, ExportsAnswerFalseOrRaise1001) {
    utlEnableWarnings(FALSE);
    // Moving and adding pages answer FALSE without a report, while the calls in the table below
    // raise an error. Callers have to handle the two groups differently.
    EXPECT_EQ(repGotoPage(1), FALSE);
    EXPECT_EQ(repNewPage(1, nullptr), FALSE);
    EXPECT_EQ(repNewPage(0, "empty"), FALSE);
    const std::pair<const char*, std::function<void()>> raising[] = {
        {"repSetPageTemplate", [] { repSetPageTemplate("Letter", 1); }},
        {"repSavePage", [] { repSavePage(-1); }},
        {"repLoadPage", [] { repLoadPage(1); }},
        {"repSavePageAsTemplate", [] { repSavePageAsTemplate("Letter"); }},
        {"repSaveGlobals", [] { repSaveGlobals(); }},
        {"repLoadGlobals", [] { repLoadGlobals(); }},
    };
    for (const auto& [name, call] : raising) EXPECT_EQ(raisedBy(call).error, 1001) << name;
    utlEnableWarnings(TRUE);
}

TEST_F(ReportPages, PagesAppendedAndInsertedAreNumberedWithoutGapsInRowsAndFiles) {
    const std::string path = open("added");
    CZylReportModel& model = doc.GetModel();
    mark(1);
    // The template is stored while page 1 is current, before any row of the table asks for it. The
    // "LETTER" row can only succeed because of this line.
    EXPECT_EQ(model.SavePageAsTemplate("Letter"), 0);
    struct Case {
        int where;
        const char* templateName;
        BOOL added;
        LONG currentAfter, lastAfter;
    };
    // The rows build on each other, starting from page 1 of 1. A refused row repeats the numbers
    // of the row before. The last row inserts before page 4, so the new page is 4 and the old one
    // moves to 5.
    const Case cases[] = {
        {1, nullptr, TRUE, 2, 2},     // appended after the last page
        {0, nullptr, TRUE, 2, 3},     // inserted before page 2: the new page is 2
        {2, nullptr, FALSE, 2, 3},    // neither insert nor append
        {-1, nullptr, FALSE, 2, 3},
        {1, "Nope", FALSE, 2, 3},     // not one of the report's templates
        {1, "LETTER", TRUE, 4, 4},    // names compare without case
        {0, "Empty", TRUE, 4, 5},     // every report has the empty template
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repNewPage(c.where, c.templateName), c.added) << c.where << " " << (c.templateName ? c.templateName : "");
        EXPECT_EQ(current(), c.currentAfter);
        EXPECT_EQ(last(), c.lastAfter);
    }
    EXPECT_EQ(model.GetPageTemplateName(), "Empty");  // as the caller wrote it
    // The rows are read next by a separate program that sees only what is in the database file, so
    // the report is saved first.
    model.SaveReport();
    // The inner select sorts before group_concat joins the numbers, so a gap or a double number
    // shows in the text. Page numbers of 0 and below and rows marked deleted are not counted. The
    // line end comes from the shell.
    EXPECT_EQ(sqlite(path, "select group_concat(PageNumber) from (select PageNumber from Pages where Deleted = 0 and "
                           "PageNumber > 0 order by 1)"),
              "1,2,3,4,5\n");
    // Each page row names its own file, "R-<report id>-pge<row id>.bin",
    // and the file is in the companion folder's Pages.
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, path);
    // Deleted is not filtered here, so the count of 5 at the end also shows that the refused calls
    // left no extra page rows.
    const std::string rows = sqlite(path, "select PageID, PageFile from Pages where PageNumber > 0");
    // The shell writes a row as "id|file". The dot does not match a line end, so each match stays
    // within one row.
    const std::regex row("(\\d+)\\|(.*)");
    int count = 0;
    for (std::sregex_iterator it(rows.begin(), rows.end(), row), end; it != end; ++it, ++count) {
        char expected[64];
        // The name is built from the row id and not from the page number, which changes when a
        // page is inserted in front. Row 12 would give "R-7PG50RPT-pge0000000012.bin", 28
        // characters, well within the buffer.
        std::snprintf(expected, sizeof expected, "R-%s-pge%010d.bin", kPagesReportId, std::stoi((*it)[1]));
        EXPECT_EQ((*it)[2], expected);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/Pages/" + expected)) << expected;
    }
    EXPECT_EQ(count, 5);
    model.CloseDatabase();
}

TEST_F(ReportPages, GotoPageAtAndBeyondTheBoundsKeepsTheModifiedFlag) {
    open("goto");
    mark(1);
    // The second argument is the page to copy; with -2 none is copied. The new page becomes
    // current and empty, so the next mark is the only shape on it.
    ASSERT_EQ(doc.AppendPage(FALSE, -2), 0);
    mark(2);
    ASSERT_EQ(doc.AppendPage(FALSE, -2), 0);
    mark(3);
    struct Case {
        LONG page;
        BOOL modifiedBefore;
        BOOL answer;
        LONG currentAfter;
        const char* shapes;
    };
    // The loop starts on page 3, whose mark has not been saved by an explicit call. Finding "3 "
    // again in the third row shows that leaving a page keeps its shapes. Refused numbers, among
    // them 0x80000062, which is negative as a LONG, must leave both page and shapes alone.
    const Case cases[] = {
        {1, FALSE, TRUE, 1, "1 "},
        {1, TRUE, TRUE, 1, "1 "},     // the current page: nothing happens
        {3, TRUE, TRUE, 3, "3 "},     // the last page
        {4, FALSE, FALSE, 3, "3 "},   // one beyond the last
        {0, FALSE, FALSE, 3, "3 "},
        {-1, FALSE, FALSE, 3, "3 "},
        {LONG(0x80000062), FALSE, FALSE, 3, "3 "},
        {2, FALSE, TRUE, 2, "2 "},
    };
    for (const Case& c : cases) {
        // The flag is set before each move and compared after it. Both values are used, so a move
        // that always sets the flag and one that always clears it would each fail.
        doc.SetModifiedFlag(c.modifiedBefore);
        EXPECT_EQ(repGotoPage(c.page), c.answer) << c.page;
        EXPECT_EQ(current(), c.currentAfter) << c.page;
        EXPECT_EQ(marks(), c.shapes) << c.page;
        EXPECT_EQ(doc.IsModified(), c.modifiedBefore) << c.page;
    }
    // The document reports a page outside the report and answers its number.
    doc.SetModifiedFlag(FALSE);
    // The export turns this failure into FALSE, while the document's own method gives the error
    // number to its caller.
    EXPECT_EQ(doc.GotoPage(LONG(9)), 1011);
    EXPECT_EQ(current(), 2);
    EXPECT_FALSE(doc.IsModified());
    doc.GetModel().CloseDatabase();
}

TEST_F(ReportPages, AppendingMarksTheReportModifiedAndFailuresAnswerTheirNumber) {
    open("append");
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(doc.AppendPage(FALSE, -2), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(current(), 2);
    // Inserting takes the current page's number: the new page is 2 and the former page 2 becomes
    // 3, so the current number stays the same while the last one grows.
    EXPECT_EQ(doc.InsertPage(-2), 0);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(last(), 3);
    // Copying a page that the report does not have adds nothing.
    EXPECT_EQ(doc.AppendPage(FALSE, 7), 1011);
    EXPECT_EQ(doc.InsertPage(7), 1011);
    EXPECT_EQ(last(), 3);
    // Without a report frame the status is not shown.
    EXPECT_EQ(doc.ShowStatus(1, 2, 3, 4), 1001);
    // The values passed in must not be remembered when they could not be shown, so the first one
    // is still -1 and not 1.
    EXPECT_EQ(doc.GetShownStatus()[0], -1);
    doc.GetModel().CloseDatabase();
}

TEST_F(ReportPages, PagesTemplatesAndGlobalsAreSavedAndLoaded) {
    const std::string path = open("save");
    CZylReportModel& model = doc.GetModel();
    mark(5);
    // The new template is listed after "empty", which the report has from the start, because the
    // query sorts by row id.
    repSavePageAsTemplate("Plate");
    EXPECT_EQ(sqlite(path, "select TemplateName from PageTemplates where Deleted = 0 order by PageTemplateID"),
              "empty\nPlate\n");
    ASSERT_EQ(repNewPage(1, nullptr), TRUE);
    mark(7);
    // -1 saves the page under its own number; a number outside the report
    // is refused before anything is written.
    repSavePage(-1);
    EXPECT_EQ(raisedBy([] { repSavePage(3); }).error, 1011);
    EXPECT_EQ(raisedBy([] { repSavePage(0); }).error, 1011);
    EXPECT_EQ(current(), 2);
    // Empties the page in memory only. The 7 that repLoadPage brings back can therefore come only
    // from what repSavePage stored.
    model.ResetPage(TRUE);
    EXPECT_EQ(marks(), "");
    repLoadPage(2);
    EXPECT_EQ(marks(), "7 ");
    // Saved as page 1, the page replaces page 1's contents.
    repSavePage(1);
    EXPECT_EQ(current(), 1);
    // Going to the page that is already current does nothing, so the test leaves page 1 and comes
    // back to make the report read it again.
    ASSERT_EQ(repGotoPage(2), TRUE);
    ASSERT_EQ(repGotoPage(1), TRUE);
    EXPECT_EQ(marks(), "7 ");
    // The template name given is stored with the page.
    repSetPageTemplate("Plate", 1);
    EXPECT_EQ(model.GetCurrentPage().GetTemplateName(), "Plate");
    repSavePage(-1);
    // Saving one page under another's number and saving again replaced rows in use: there are
    // still two pages, not three or four.
    EXPECT_EQ(sqlite(path, "select count(*) from Pages where PageNumber > 0 and Deleted = 0"), "2\n");

    repSaveGlobals();
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, path);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/globals.bin"));
    // The orientation is changed only in memory, after the globals were written with 1. Loading
    // must overwrite the 2, which shows that the options are part of the globals.
    repGetModule().m_options.PageOrientation = 2;
    repLoadGlobals();
    EXPECT_EQ(repGetModule().m_options.PageOrientation, 1u);
    model.CloseDatabase();
}

TEST(SelectionStatus, ValuesInTheDocumentUnitFromTheAnchorCorner) {
    CODRectComponent one(CRect(100, 200, 350, 450));
    CODRectComponent marginOne(CRect(100, 200, 350, 450));
    // The anchor is kept on the component itself. marginOne has the same rectangle as one, so any
    // difference between their results comes from the anchor alone.
    repSetAnchorMode(&marginOne, 2);
    // Together 25 by 25 tenths of a millimetre: both keep their tenths.
    CODRectComponent a(CRect(0, 0, 10, 25)), b(CRect(15, 0, 25, 10));
    CODRectComponent ma(CRect(0, 0, 10, 25)), mb(CRect(15, 0, 25, 10));
    repSetAnchorMode(&ma, 2);
    repSetAnchorMode(&mb, 2);
    CODRectComponent inch(CRect(254, 508, 508, 762));
    auto set = [](std::initializer_list<CODComponent*> components) {
        CODComponentSet s;
        for (CODComponent* c : components) s.Add(c);
        return s;
    };
    // The empty set and a null selection are different cases: null gives -1 for each value, while
    // an empty set gives the size of the page.
    const CODComponentSet empty, single = set({&one}), marginSingle = set({&marginOne}), pair = set({&a, &b}),
                                 marginPair = set({&ma, &mb}), mixedPair = set({&ma, &b}), inchSet = set({&inch});
    struct Case {
        const char* name;
        const CODComponentSet* selection;
        BOOL converter;
        WORD unit;
        UINT orientation;
        repStatusValues expected;
    };
    // Bounds are tenths of a millimetre: left 100 is 10 mm, and from a left margin of 20 it is
    // -10. A pair is measured by the rectangle around both, 25 tenths or 2.5 mm wide. If their
    // anchors differ, the page corner is used. In inches, 254 and 508 tenths give 1 and 2, in
    // points 72 and 144.
    const Case cases[] = {
        {"no selection", nullptr, TRUE, 4, 1, {-1, -1, -1, -1}},
        {"no converter", &single, FALSE, 4, 1, {-1, -1, -1, -1}},
        {"nothing selected", &empty, TRUE, 4, 1, {0, 0, 210, 297}},
        {"nothing selected, landscape", &empty, TRUE, 4, 2, {0, 0, 297, 210}},
        {"one", &single, TRUE, 4, 1, {10, 20, 25, 25}},
        {"one from the margins", &marginSingle, TRUE, 4, 1, {-10, 5, 25, 25}},
        {"two", &pair, TRUE, 4, 1, {0, 0, 2.5, 2.5}},
        {"two from the margins", &marginPair, TRUE, 4, 1, {-20, -15, 2.5, 2.5}},
        {"two, anchors differ", &mixedPair, TRUE, 4, 1, {0, 0, 2.5, 2.5}},
        {"one in inches", &inchSet, TRUE, 0, 1, {1, 2, 1, 1}},
        {"one in points", &inchSet, TRUE, 8, 1, {72, 144, 72, 72}},
    };
    for (const Case& c : cases) {
        // Each row gets its own options, so the module's are not involved. The two margins differ,
        // so a mix-up of x and y would not go unnoticed.
        CZylReportOptions options;
        options.LeftMargin = 20;
        options.TopMargin = 15;
        options.DocumentUnit = c.unit;
        options.PageOrientation = c.orientation;
        const repStatusValues v = repSelectionStatus(c.selection, c.converter, options);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4) << c.name;
        EXPECT_NEAR(v.width, c.expected.width, 1e-4) << c.name;
        EXPECT_NEAR(v.height, c.expected.height, 1e-4) << c.name;
    }
}

namespace {

// Carries the user's part into the handler and what the dialog showed back out of it. A row gives
// only the first two members; the others keep their defaults.
struct DialogRun {
    int checkFirst = 0;  // the button the user checks, 0 none
    int answer = IDOK;
    UINT appendChecked = 0, insertChecked = 0;
    std::string picture;
};

// Stands in for the user while the dialog is open. The buttons are read before one is checked, so
// the run records what the dialog offered by itself. The returned answer is what DoModal gives
// back.
int answerNewPage(HWND dialog, void* context) {
    auto* run = static_cast<DialogRun*>(context);
    run->appendChecked = IsDlgButtonChecked(dialog, kAppendPageButton);
    run->insertChecked = IsDlgButtonChecked(dialog, kInsertPageButton);
    if (!run->picture.empty()) winRenderWindowToImage(dialog, run->picture.c_str());
    // Checks one button and clears the others in the id range, as a click would. With 0 the
    // dialog's own choice stays.
    if (run->checkFirst) CheckRadioButton(dialog, kInsertPageButton, kAppendPageButton, run->checkFirst);
    return run->answer;
}

}  // namespace

TEST_F(ReportPages, TheNewPageDialogRemembersWhereTheNewPageGoes) {
    open("dialog");
    struct Case {
        const char* name;
        int check;
        int answer;
        UINT appendShown;
        int storedAfter;
        LONG currentAfter, lastAfter;
    };
    // The report starts on page 1 of 1; without a stored key "append" is checked.
    const Case cases[] = {
        {"append", 0, IDOK, BST_CHECKED, 1, 2, 2},
        {"insert", kInsertPageButton, IDOK, BST_CHECKED, 0, 2, 3},
        {"cancelled", kAppendPageButton, IDCANCEL, BST_UNCHECKED, 0, 2, 3},
        {"insert again", 0, IDOK, BST_UNCHECKED, 0, 2, 4},
        {"append again", kAppendPageButton, IDOK, BST_UNCHECKED, 1, 5, 5},
    };
    for (const Case& c : cases) {
        DialogRun run{c.check, c.answer};
        // Only the second row checks the insert button, so one picture is made, of the dialog
        // before the button changes.
        if (c.check == kInsertPageButton) run.picture = scratchPath("new_page_dialog.png");
        winSetModalDialogHandler(&answerNewPage, &run);
        CRepNewPageDlg dialog;
        EXPECT_EQ(dialog.DoModal(), c.answer) << c.name;
        // The handler keeps a pointer to run, which ends with this pass of the loop, so it is
        // taken out before the next one.
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.appendChecked, c.appendShown) << c.name;
        EXPECT_EQ(run.insertChecked, c.appendShown == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED) << c.name;
        EXPECT_EQ(appGetProfileInt("Report", "AppendPage", -1, 0), c.storedAfter) << c.name;
        EXPECT_EQ(current(), c.currentAfter) << c.name;
        EXPECT_EQ(last(), c.lastAfter) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(scratchPath("new_page_dialog.png")));
    doc.GetModel().CloseDatabase();
}
